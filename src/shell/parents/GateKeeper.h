#pragma once
#include <functional>
#include <memory>

#include "core/Single.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

namespace shell {

class GrownUpGate;

// Decides the grown-up check: a new question each time it opens and after each wrong answer;
// three wrong answers in a row lock it for 60 s of the app's clock (closing and opening it again
// does not end the lock). Installed at start as core::GrownUpCheck's `ask`.
class GateKeeper : public core::Single<GateKeeper> {
public:
    static constexpr int WRONG_LIMIT = 3;
    static constexpr double LOCK_MS = 60000;

    ~GateKeeper();
    static void install();
    // Shows the check over everything; `passed` runs once after a right answer, never otherwise.
    void open(std::function<void()> passed);
    void close();
    bool isOpen() const { return gate_ != nullptr; }
    bool locked() const;
    std::shared_ptr<GrownUpGate> gate() const { return gate_; }

private:
    void answered(int value);
    void showLock();
    std::shared_ptr<GrownUpGate> gate_;
    std::function<void()> passed_;
    int wrong_ = 0;
    double lockedUntil_ = -1;
    int answer_ = -1;
    rt::TimerScope timers_;
    rt::TimerHandle tick_;
    rt::ListenerId backId_ = 0;  // the back key closes the check before anything else sees it
};

}  // namespace shell
