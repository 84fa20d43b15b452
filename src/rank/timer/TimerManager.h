#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/Clock.h"
#include "runtime/ListenerList.h"

namespace rank {

class IBaseTime;

// Drives every BaseTimer from one 10 ms platform timer. Timers of 100 ms or more ("long") advance
// once every ten ticks by the time since the previous long cycle; shorter ones advance every tick.
// Within a cycle timers run by ascending delay, equal delays in order of registering (a re-timed
// timer goes last among its new delay). The timers' events may register, release or re-time
// timers: one registered during a pass waits for the next pass; one released is not run again; one
// re-timed keeps its place for the pass in progress and takes its new one from the next pass.
// The platform timer lives on the clock of RankPlatform; when that changes (a runtime went, another
// came), the old handle is forgotten and the timer is started again on the new clock.
class TimerManager {
public:
    static constexpr int TICK_MS = 10;
    static constexpr int LONG_DELAY = 100;  // delays from here on are long timers
    static constexpr int CYCLE = 100;       // the cycle counter wraps here

    static TimerManager& instance();
    static TimerManager* peek();  // the instance if one exists, without making one
    static void reset();          // drops the instance and its platform timer

    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    void push(IBaseTime* timer);  // at most once
    void del(IBaseTime* timer);
    void change(int oldDelay, IBaseTime* timer);  // the timer's delay() is already the new one
    bool has(const IBaseTime* timer) const;
    void play();
    void stop();
    bool playing();
    int timerNums() const { return timerNums_; }
    int cycle() const { return cycle_; }

private:
    TimerManager();
    void follow();  // re-arms on a new clock
    void tick();
    struct Registration {
        IBaseTime* timer;
        int delay;  // the delay it is filed under
    };
    void runList(bool longOnes, int elapsed);
    void file(IBaseTime* timer);

    // Long and short timers in one list by ascending delay: the long and short passes pick theirs.
    rt::ListenerList<Registration> timers_;
    std::unordered_map<const IBaseTime*, rt::ListenerList<Registration>::Id> ids_;
    int timerNums_ = 0;
    int cycle_ = 0;
    std::int64_t longStart_ = 0;
    std::int64_t lastTick_ = 0;
    bool wantPlaying_ = false;
    std::uint64_t armedBinding_ = 0;  // RankPlatform binding that platform_ belongs to
    rt::TimerHandle platform_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // the platform callback's lifeline
};

}  // namespace rank
