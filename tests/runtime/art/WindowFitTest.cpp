// The desktop window's size against the screen's room: kept when it fits, else scaled down in
// proportion until it and its frame fit, never below the smallest window.
#include <gtest/gtest.h>

#include "runtime/backend/WindowFit.h"

namespace {

using rt::WindowFit;

// Each case gives the wanted size, the usable room, the frame around the window and the size that
// must come out.
TEST(WindowFitTest, KeepsTheSizeThatFitsAndShrinksInProportionOtherwise) {
    struct Case {
        const char* what;
        WindowFit::Size wanted, usable;
        WindowFit::Frame frame;
        WindowFit::Size expected;
    };
    // In a frame the first and third numbers take height, the second and fourth width. For the
    // laptop, 773 - 37 leaves 736, and 1024 * 736 / 768 = 981.3 gives 981. The portrait window's
    // 577.5 becomes 577, so fractions are dropped. The smallest window keeps the proportions with
    // its shorter side at 64, hence 85 by 64.
    const Case cases[] = {
        {"room to spare", {1024, 768}, {1920, 1050}, {30, 1, 1, 1}, {1024, 768}},
        {"exactly the room, no frame", {1024, 768}, {1366, 768}, {}, {1024, 768}},
        {"a laptop's 800 px less a panel and a title bar", {1024, 768}, {1280, 773}, {37, 0, 0, 0}, {981, 736}},
        {"a netbook, bound by its height", {1024, 768}, {1024, 600}, {}, {800, 600}},
        {"a narrow portrait screen, bound by its width", {1024, 768}, {600, 1000}, {20, 2, 2, 2}, {596, 447}},
        {"a wide design on a 4:3 screen", {1136, 640}, {1024, 768}, {}, {1024, 576}},
        {"a portrait window", {768, 1024}, {1280, 800}, {30, 0, 0, 0}, {577, 770}},
        {"a frame wider than the screen keeps the smallest window", {1024, 768}, {200, 200}, {0, 150, 0, 150}, {85, 64}},
        {"a room of nothing keeps the smallest window", {1024, 768}, {40, 30}, {}, {85, 64}},
        {"a window under the smallest size stays as it is", {100, 50}, {40, 30}, {}, {100, 50}},
    };
    for (const Case& c : cases) {
        const WindowFit::Size got = WindowFit::within(c.wanted, c.usable, c.frame);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.width << "x" << got.height;
        // Skips windows that kept their size and those held at the smallest size, which may be
        // larger than the room.
        if (got.width < c.wanted.width && got.height > WindowFit::MIN_SIDE) {
            // What shrank fits with its frame, and keeps the proportions within a rounding pixel.
            EXPECT_LE(got.width + c.frame.left + c.frame.right, c.usable.width) << c.what;
            EXPECT_LE(got.height + c.frame.top + c.frame.bottom, c.usable.height) << c.what;
            // Dropping a fraction of a pixel from the width shifts the ratio by less than 1 /
            // height, so 2 / height leaves some margin.
            EXPECT_NEAR(double(got.width) / got.height, double(c.wanted.width) / c.wanted.height, 2.0 / got.height) << c.what;
        }
    }
}

// One side of zero or less is enough to make the room unknown, and a wanted size of zero comes
// back as it is.
TEST(WindowFitTest, AnUnknownScreenOrSizeChangesNothing) {
    EXPECT_EQ(WindowFit::within({1024, 768}, {0, 0}), (WindowFit::Size{1024, 768}));
    EXPECT_EQ(WindowFit::within({1024, 768}, {-1, 800}), (WindowFit::Size{1024, 768}));
    EXPECT_EQ(WindowFit::within({0, 0}, {1280, 800}), (WindowFit::Size{0, 0}));
}

}  // namespace
