/*
 * Counts hosted play time tick by tick and has the game closed once the day's allowance is used
 * up. New time gathers in unsaved_ and is folded into the stored PlayDay every tenth tick, when
 * the game ends and when time is added. The host reports through gameStarted(), roundOver() and
 * gameEnded(); reached() then either waits for the running round or starts the closing delay.
 * Closing is only an event, and screenFor() puts the rest screen where the map was asked for.
 */
#include "shell/parents/PlayLimit.h"

#include "contract/ZavGameEvent.h"
#include "core/WallClock.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

PlayLimit::~PlayLimit() = default;

core::UserSettings::PlayDay PlayLimit::today() {
    auto& s = core::UserSettings::I();
    auto d = s.playDay();
    const std::string now = core::WallClock::day(core::WallClock::I().now());
    // Days in ISO form compare as text. An earlier day than the recorded one is a clock set back:
    // the recorded day goes on.
    if (d.day.empty() || now > d.day) {
        d = core::UserSettings::PlayDay{now, 0, 0};
        s.setPlayDay(d);
        told_ = false;
    }
    // The result includes the unsaved time: 600000 stored and 7000 unsaved give 607000. Whoever
    // writes it back must set unsaved_ to 0, or that time counts twice.
    d.playedMs += unsaved_;
    return d;
}

long long PlayLimit::playedMs() { return today().playedMs; }

long long PlayLimit::allowanceMs() {
    const int limit = core::UserSettings::I().dailyLimit();
    if (limit <= 0) return 0;
    // A limit of 30 with 15 extra minutes gives 45 * 60000 = 2700000 ms.
    return (static_cast<long long>(limit) + today().extraMinutes) * 60000LL;
}

bool PlayLimit::resting() {
    const long long allowance = allowanceMs();
    // An allowance of 0 means no limit, so it must not count as used up.
    return allowance > 0 && playedMs() >= allowance;
}

std::string PlayLimit::screenFor(const std::string& cls) {
    return cls == MAP_SCREEN && resting() ? REST_SCREEN : cls;
}

void PlayLimit::gameStarted() {
    hosting_ = roundRunning_ = true;
    // A new round calls off the closing that an earlier round's end had scheduled. The tick timer
    // is started only if none runs, so further rounds do not count time twice.
    timers_.clear(afterRound_);
    if (!tick_) tick_ = timers_.setInterval(TICK_MS, [this] { tick(); });
    if (resting()) reached();
}

void PlayLimit::roundOver() {
    roundRunning_ = false;
    if (!resting()) return;
    timers_.clear(grace_);
    timers_.clear(afterRound_);
    afterRound_ = timers_.setTimeout(AFTER_ROUND_MS, [this] {
        afterRound_ = {};
        closeGame("its round is over");
    });
}

void PlayLimit::gameEnded() {
    hosting_ = roundRunning_ = false;
    timers_.clear(tick_);
    timers_.clear(grace_);
    timers_.clear(afterRound_);
    tick_ = grace_ = afterRound_ = rt::TimerHandle{};
    if (unsaved_) {
        // Read before unsaved_ is zeroed, since today() adds it in.
        auto d = today();
        unsaved_ = 0;
        core::UserSettings::I().setPlayDay(d);
    }
}

void PlayLimit::tick() {
    if (!hosting_) return;
    // Taken before the time is added, so reached() runs on the one tick that crosses the limit,
    // such as from 1799000 to 1800000 ms with 30 minutes.
    const bool was = resting();
    unsaved_ += static_cast<long long>(TICK_MS);
    if (++ticks_ % SAVE_EVERY_TICKS == 0) {
        auto d = today();
        unsaved_ = 0;
        core::UserSettings::I().setPlayDay(d);
    }
    if (!was && resting()) reached();
}

void PlayLimit::reached() {
    rt::Log::print("play limit: today's play time is used up");
    // The tip shows once until a new day or added time resets told_.
    if (!told_) {
        told_ = true;
        MyEventDispatcher::I().dispatchEvent(
            MyEvent::SHOW_EFFECT,
            ShowEffectEventVO::of<EffectTips>("EffectTips", std::string("今天的游戏时间到了，玩完这一局就休息吧"),
                                              AppVO::CENTER_POINT(), false, 3));
    }
    if (!roundRunning_) {
        roundOver();
        return;
    }
    // A grace period already running is not started afresh, so another call cannot stretch it.
    if (!grace_)
        grace_ = timers_.setTimeout(GRACE_MS, [this] {
            grace_ = {};
            if (!roundRunning_) return;
            // As if its time were over: the game ends the round and shows its end; one without a
            // clock (an endless round) is closed a little later.
            rt::Log::print("play limit: the round ran past the limit; its time is up");
            if (rt::Runtime::exists()) {
                contract::ZavGameEvent e(contract::ZavGameEvent::TIME_UP);
                rt::Runtime::current().stage().dispatchEvent(e);
            }
            // The same handle now serves the second wait. The game may have ended its round during
            // the dispatch above; the check of roundRunning_ then makes this timer do nothing.
            grace_ = timers_.setTimeout(UNANSWERED_MS, [this] {
                grace_ = {};
                if (roundRunning_) closeGame("the round did not end when its time was up");
            });
        });
}

void PlayLimit::closeGame(const char* why) {
    if (!hosting_) return;
    rt::Log::print(std::string("play limit: closing the game, ") + why);
    // As the exit box does: back to where the map would be, which is the rest screen now.
    MyEventDispatcher::I().dispatchEvent(MyEvent::PREV_UI);
}

void PlayLimit::addTime(int minutes) {
    auto d = today();
    unsaved_ = 0;
    d.extraMinutes += minutes;
    core::UserSettings::I().setPlayDay(d);
    told_ = false;
    rt::Log::print("play limit: " + std::to_string(minutes) + " minutes added by a grown-up");
    if (!WindowManager::exists()) return;
    auto cur = WindowManager::I().currentUI();
    // The added time may not be enough: 50 minutes played against 30 + 15 still rests, and the
    // rest screen stays.
    if (cur && cur->className() == REST_SCREEN && !resting()) {
        WindowManager::I().replaceUI(MAP_SCREEN);
    }
}

}  // namespace shell
