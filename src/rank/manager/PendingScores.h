#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/TextFile.h"

namespace rank {

class SError;

// Scores whose upload did not reach the server (no network, a time-out, an HTTP error, an answer
// that is not ours, or the server's own 10000), kept in their own owner-only file in app storage
// and sent again, oldest first and one at a time, when a later call to the server succeeds or at
// the next start. Bounded: the newest KEPT_PER_BOARD per board. Scores are kept as they go on the
// wire (the server's board id, the score times the board's multiple).
class PendingScores {
public:
    static constexpr const char* FILE_NAME = "rankscores.sav";
    static constexpr std::size_t KEPT_PER_BOARD = 20;

    struct Score {
        int rankId = 0;  // the server's board id (leaderboard game id plus board id)
        double score = 0;
        bool override = false;
        std::uint64_t seq = 0;  // in memory only: which entry an answer belongs to
    };

    PendingScores();
    ~PendingScores();

    // Whether a failed upload is worth keeping: the server was not reached or could not store it.
    static bool worthKeeping(const SError& e);

    // Reads the file, then done() (also when it is missing or unreadable).
    void load(std::function<void()> done);
    // Keeps one more score and writes the file.
    void keep(int rankId, double score, bool override);
    // Sends the oldest score unless one is under way or the queue is held; each success sends the
    // next, a failure that is worth keeping stops there, a refusal by the server drops that one.
    void flush();
    // While held nothing is sent (the leaderboard turned off); scores stay kept.
    void setHeld(bool held);
    bool held() const { return held_; }
    bool sending() const { return sending_; }

    const std::deque<Score>& scores() const { return scores_; }
    bool empty() const { return scores_.empty(); }

    // The file's text for these scores, and the scores of a file's text (bad entries dropped and
    // counted in `dropped`; text that is not a list counts as one).
    static std::string encode(const std::deque<Score>& scores);
    static std::deque<Score> decode(const std::string& text, int* dropped = nullptr);

private:
    void write();
    void trim(int rankId);
    void sent(std::uint64_t seq, bool remove);

    std::deque<Score> scores_;
    std::uint64_t nextSeq_ = 1;
    bool held_ = false;
    bool sending_ = false;
    std::unique_ptr<core::TextFile> file_;
    // Answers of requests that went out before this store was replaced must not touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rank
