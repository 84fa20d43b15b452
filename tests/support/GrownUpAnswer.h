#pragma once
// Answers the grown-up check on screen as a parent does: reads the question off the display tree
// and taps the digits and OK on the stage. Fails the test when no check is shown or a tap misses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Container.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/parents/GateQuestion.h"

namespace kvsupport {

inline std::shared_ptr<rt::Container> grownUpGate(rt::Runtime& run) {
    auto& stage = run.stage();
    for (int i = stage.numChildren() - 1; i >= 0; --i) {
        auto c = std::dynamic_pointer_cast<rt::Container>(stage.getChildAt(i));
        if (c && c->name == "GrownUpGate") return c;
    }
    return nullptr;
}

// The answer the shown question asks for, or -1.
inline int grownUpAnswer(rt::Runtime& run) {
    auto gate = grownUpGate(run);
    auto q = gate ? std::dynamic_pointer_cast<rt::TextField>(gate->findByName("question_txt")) : nullptr;
    auto a = q ? shell::GateQuestion::solve(q->text()) : std::nullopt;
    return a.value_or(-1);
}

// Taps `value` on the check's keys and then OK; each tap must reach its key.
inline void enterOnGrownUpCheck(rt::Runtime& run, int value) {
    auto gate = grownUpGate(run);
    ASSERT_TRUE(gate) << "no grown-up check on screen";
    auto press = [&](const std::string& name) {
        auto key = gate->findByName(name);
        ASSERT_TRUE(key) << name;
        int hits = 0;
        auto id = key->addEventListener("click", [&](rt::Event&) { ++hits; });
        const rt::Rect r = key->getBounds(nullptr);
        run.stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run.stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        key->removeEventListener(id);
        ASSERT_EQ(hits, 1) << "the tap at " << name << " did not reach it";
        run.step();
    };
    for (char c : std::to_string(value)) ASSERT_NO_FATAL_FAILURE(press(std::string("key_") + c));
    ASSERT_NO_FATAL_FAILURE(press("ok_btn"));
}

inline void answerGrownUpCheck(rt::Runtime& run) {
    const int a = grownUpAnswer(run);
    ASSERT_GE(a, 0) << "the check's question cannot be read";
    ASSERT_NO_FATAL_FAILURE(enterOnGrownUpCheck(run, a));
}

}  // namespace kvsupport
