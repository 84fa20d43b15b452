#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/Single.h"

namespace shell {

// The child's finished rounds, kept by the app in its own file beside the settings (app storage),
// one line per round; bounded: the newest MAX_ROUNDS rounds are kept whole, older ones are summed
// per day and game. Read on first use; a line that does not read is dropped (and logged), the rest
// stays. Nothing of it leaves the device except by a parent's export.
class ProgressLog : public core::Single<ProgressLog> {
public:
    static inline const std::string FILE_NAME = "progress.csv";
    static constexpr std::size_t MAX_ROUNDS = 5000;

    struct Round {
        std::time_t at = 0;  // when it ended
        int gameId = 0;
        std::string game;    // the game's name when it was played
        int score = 0;
        int seconds = 0;     // play time of the round
        int level = 0;       // the level reached (0: a game without levels)
        bool won = false;
    };
    struct DaySum {
        std::string day;  // "YYYY-MM-DD"
        int gameId = 0;
        std::string game;
        int rounds = 0, best = 0, wins = 0;
        long long seconds = 0;
    };

    ProgressLog();
    void load();  // reads the file again
    void add(const Round& r);  // appends, bounds and writes the file
    void clear();              // tests

    const std::vector<Round>& rounds() const { return rounds_; }  // oldest first
    const std::vector<DaySum>& days() const { return days_; }     // older, summed

    // The last `n` rounds of one game, oldest first.
    std::vector<Round> lastRounds(int gameId, std::size_t n) const;
    // Minutes played on each of the `n` days ending with `lastDay`, oldest first.
    std::vector<double> minutesPerDay(std::time_t lastDay, int n) const;
    // Rounds since the start (Monday 00:00, local) of the week holding `t`, oldest first.
    std::vector<Round> roundsThisWeek(std::time_t t) const;
    static std::time_t weekStart(std::time_t t);
    // Games that have rounds, by id, with their latest name.
    std::vector<std::pair<int, std::string>> games() const;

    // The whole record as CSV (UTF-8 with a BOM, so spreadsheets read the Chinese names).
    std::string csv() const;
    // Writes csv() to the documents folder; the file's name, or none when it could not be written.
    std::optional<std::string> exportCsv(std::time_t now) const;

    static std::string lineOf(const Round& r);
    static std::optional<Round> readRound(const std::string& line);

private:
    void ensureLoaded();
    bool save() const;
    void fold(const Round& r);  // into the day sums
    bool loaded_ = false;
    std::vector<Round> rounds_;
    std::vector<DaySum> days_;
};

}  // namespace shell
