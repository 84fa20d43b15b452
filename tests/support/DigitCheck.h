#pragma once
// Digit glyphs of a score drawn side by side must not touch: glyphs wider than their spacing run
// into each other ("0000" reads as a chain of rings).
#include <gtest/gtest.h>

#include <string>

#include "runtime/Container.h"

namespace kvsupport {

// Each glyph of the digit container (a UIScore's) ends left of where the next begins, on the stage.
inline void expectDigitsApart(const rt::Container& digits, const std::string& what) {
    ASSERT_GE(digits.numChildren(), 2) << what << ": fewer than two glyphs to compare";
    for (int i = 0; i + 1 < digits.numChildren(); ++i) {
        const rt::Rect a = digits.getChildAt(i)->getBounds(nullptr), b = digits.getChildAt(i + 1)->getBounds(nullptr);
        EXPECT_LT(a.x + a.width, b.x) << what << ": glyph " << i << " runs into glyph " << i + 1;
    }
}

}  // namespace kvsupport
