#pragma once
// The shell on the host fixture's stand-in map and fake games, with the parents' side wired as at
// start (grown-up check, rest screen), the wall clock set to a known Monday morning, and helpers
// that answer the check by reading its question off the screen, as a parent does.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "core/GrownUpCheck.h"
#include "core/UserSettings.h"
#include "core/WallClock.h"
#include "runtime/TextField.h"
#include "shell/manager/ServiceLinks.h"
#include "shell/parents/GateKeeper.h"
#include "shell/parents/GateQuestion.h"
#include "shell/parents/GrownUpGate.h"
#include "shell/parents/PillButton.h"
#include "support/GrownUpAnswer.h"

namespace parentstest {

inline std::time_t at(const char* when) { return *core::WallClock::parse(when); }

class ParentsFixture : public hosttest::HostFixture {
protected:
    void startParents(int w = 1024, int h = 768) {
        start(w, h);
        shell::ServiceLinks::connect();
        core::WallClock::I().set(at("2027-01-04T09:00"));  // a Monday
    }
    std::shared_ptr<shell::GrownUpGate> gate() {
        return shell::GateKeeper::exists() ? shell::GateKeeper::I().gate() : nullptr;
    }
    // Taps a named child of `in` and checks that the tap reached it.
    void tapNamed(rt::Container& in, const std::string& name) {
        auto o = in.findByName(name);
        ASSERT_TRUE(o) << name;
        auto b = std::dynamic_pointer_cast<shell::PillButton>(o);
        int hits = 0;
        auto id = o->addEventListener("click", [&](rt::Event&) { ++hits; });
        tap(*o);
        if (auto still = in.findByName(name)) still->removeEventListener(id);
        ASSERT_EQ(hits, 1) << "the tap at " << name << " did not reach it";
        runtime->step();
    }
    int readAnswer() {
        const int a = kvsupport::grownUpAnswer(*runtime);
        EXPECT_GE(a, 0) << "no readable question on screen";
        return a;
    }
    void enter(int value) { ASSERT_NO_FATAL_FAILURE(kvsupport::enterOnGrownUpCheck(*runtime, value)); }
    void answerRight() { ASSERT_NO_FATAL_FAILURE(enter(readAnswer())); }
    void answerWrong() { ASSERT_NO_FATAL_FAILURE(enter(readAnswer() + 1)); }
};

}  // namespace parentstest
