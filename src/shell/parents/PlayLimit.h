#pragma once
#include <string>

#include "core/Single.h"
#include "core/UserSettings.h"
#include "runtime/Clock.h"

namespace shell {

// The daily play limit. Play time is counted while a game is hosted (not on the map), on the day of
// the wall clock (core::WallClock), and kept in the settings file, so a restart keeps it. A later
// day starts from nothing; a clock set back to an earlier day keeps counting on the recorded day,
// so no time comes back. When the limit is reached the round in play may finish: the game is closed
// once its round is over (after a short look at the result); a round still running GRACE_MS after
// the limit is told its time is up (ZavGameEvent::TIME_UP), and closed if it does not end. After that the rest screen stands where the map would, until the next day or
// until a grown-up adds time.
class PlayLimit : public core::Single<PlayLimit> {
public:
    static constexpr double TICK_MS = 1000;
    static constexpr double GRACE_MS = 3 * 60 * 1000;
    static constexpr double UNANSWERED_MS = 10 * 1000;  // a game that ignores "time up" is closed then
    static constexpr double AFTER_ROUND_MS = 60 * 1000;  // time to see the score, share or go on the board
    static constexpr int ADD_MINUTES = 15;
    static constexpr int SAVE_EVERY_TICKS = 10;
    static inline const std::string REST_SCREEN = "UIRest";
    static inline const std::string MAP_SCREEN = "UIMap1";

    ~PlayLimit();

    // The host: a game is on screen / its round ended (the share panel) / it is gone.
    void gameStarted();
    void roundOver();
    void gameEnded();

    bool resting();             // the limit is on and used up today
    long long playedMs();       // today's play time
    long long allowanceMs();    // today's limit with the added time (0: no limit)
    void addTime(int minutes = ADD_MINUTES);
    // The rest screen in place of the map while resting.
    std::string screenFor(const std::string& cls);

private:
    core::UserSettings::PlayDay today();  // the recorded day, rolled to a later wall-clock day
    void tick();
    void reached();
    void closeGame(const char* why);
    rt::TimerScope timers_;
    rt::TimerHandle tick_, grace_, afterRound_;
    bool hosting_ = false, roundRunning_ = false, told_ = false;
    int ticks_ = 0;
    long long unsaved_ = 0;  // counted since the last write
};

}  // namespace shell
