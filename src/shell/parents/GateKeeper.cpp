/*
 * Stands between an action meant for grown-ups and its running. open stores the action and shows
 * the gate; each answer comes back to answered, which runs the action, asks another question or
 * starts the lock. The count of wrong answers and the end of the lock are kept here and not in the
 * gate, so closing and reopening resets neither. One gate is open at a time, and a second open
 * drops the first action without running it.
 */
#include "shell/parents/GateKeeper.h"

#include <cmath>

#include "core/GrownUpCheck.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/GateQuestion.h"
#include "shell/parents/GrownUpGate.h"

namespace shell {

namespace {
constexpr int BACK_PRIORITY = 100;  // above the key manager's
double appNow() { return rt::Runtime::exists() ? rt::Runtime::current().clock().now() : 0.0; }
}  // namespace

GateKeeper::~GateKeeper() {
    if (backId_ && rt::Runtime::exists()) rt::Runtime::current().stage().removeEventListener(backId_);
    if (gate_) gate_->removeFromParent();
}

void GateKeeper::install() {
    core::GrownUpCheck::I().ask = [](std::function<void()> passed) { GateKeeper::I().open(std::move(passed)); };
}

// lockedUntil_ starts at -1, below the 0 that appNow gives without a runtime, so a new keeper is
// not locked.
bool GateKeeper::locked() const { return appNow() < lockedUntil_; }

void GateKeeper::open(std::function<void()> passed) {
    if (!rt::Runtime::exists()) return;
    close();
    passed_ = std::move(passed);
    gate_ = std::make_shared<GrownUpGate>();
    // On the display root, above the leaderboard's and promotion's layers, scaled as the app is.
    if (auto root = AppVO::ROOT.lock()) {
        gate_->scaleX = root->scaleX;
        gate_->scaleY = root->scaleY;
        gate_->x = root->x;
        gate_->y = root->y;
    }
    auto& stage = rt::Runtime::current().stage();
    stage.addChild(gate_);
    // The back key (released) closes the check, and neither the box beneath nor the quit tip sees it.
    backId_ = stage.addEventListener(rt::KeyboardEvent::KEY_UP, [this](rt::Event& e) {
        auto* k = dynamic_cast<rt::KeyboardEvent*>(&e);
        if (!k || k->keyCode != rt::KeyboardEvent::BACK) return;
        e.stopImmediatePropagation();
        close();
    }, false, BACK_PRIORITY);
    gate_->onAnswer = [this](int v) { answered(v); };
    gate_->onClose = [this] { close(); };
    // When opened during a lock, the gate gets no question until the countdown ends, and answered
    // ignores any input until then.
    if (locked()) {
        showLock();
        return;
    }
    const auto q = GateQuestion::make();
    answer_ = q.answer;
    gate_->ask(q);
}

void GateKeeper::close() {
    timers_.clear(tick_);
    if (backId_ && rt::Runtime::exists()) rt::Runtime::current().stage().removeEventListener(backId_);
    backId_ = 0;
    // Closing without a right answer discards the action, so it cannot run later.
    passed_ = {};
    if (!gate_) return;
    auto g = std::move(gate_);
    gate_.reset();
    g->onAnswer = {};
    g->onClose = {};
    g->removeFromParent();
    // Closed from one of its own keys: released after the tap's dispatch, on the next timer pass.
    if (rt::Runtime::exists()) rt::Runtime::current().clock().setTimeout(0, [keep = g] {});
}

void GateKeeper::answered(int value) {
    if (!gate_ || locked()) return;
    if (value == answer_) {
        wrong_ = 0;
        // Taken out before close, which empties passed_. It runs last, so an action that opens a
        // new check does not have that one closed here.
        auto passed = std::move(passed_);
        close();
        rt::Log::print("grown-up check: passed");
        if (passed) passed();
        return;
    }
    ++wrong_;
    rt::Log::print("grown-up check: wrong answer " + std::to_string(wrong_));
    if (wrong_ >= WRONG_LIMIT) {
        // The count starts afresh, so three more tries follow the lock.
        wrong_ = 0;
        lockedUntil_ = appNow() + LOCK_MS;
        showLock();
        return;
    }
    const auto q = GateQuestion::make();
    answer_ = q.answer;
    gate_->ask(q);
    gate_->showMessage("答错了，换一道题再试试");
}

void GateKeeper::showLock() {
    auto refresh = [this] {
        if (!gate_) return;
        const double left = lockedUntil_ - appNow();
        if (left > 0) {
            // Rounded up, so 59200 ms left shows as 60 and the display does not reach 0 while the
            // lock still holds.
            gate_->showLocked(static_cast<int>(std::ceil(left / 1000.0)));
            return;
        }
        timers_.clear(tick_);
        const auto q = GateQuestion::make();
        answer_ = q.answer;
        gate_->ask(q);
        gate_->showMessage("");
    };
    // Run once directly, so the message does not wait 250 ms for the first tick.
    refresh();
    // Any earlier interval is stopped before its handle is overwritten, since it could not be
    // cleared afterwards through tick_.
    timers_.clear(tick_);
    tick_ = timers_.setInterval(250, refresh);
}

}  // namespace shell
