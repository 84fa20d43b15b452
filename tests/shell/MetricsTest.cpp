// Device kind and design size from the surface size.
#include <gtest/gtest.h>

#include "shell/mobileTool/vo/AppVO.h"

using shell::AppVO;

// Feeds surface sizes to AppVO::initScreen and checks what it derives. The longer side divided by
// the shorter picks the kind: 1.416 gives 1, 1.418 gives 2 and 1.638 gives 3. Portrait surfaces
// get the same kinds with the design sides swapped.
TEST(Metrics, DeviceKindFromTheAspectRatio) {
    struct Case {
        double w, h;
        unsigned kind, sw, sh;
        bool landscape;
    } cases[] = {
        {2048, 1536, 1, 1024, 768, true},
        {1024, 768, 1, 1024, 768, true},
        {1280, 800, 2, 960, 640, true},
        {960, 640, 2, 960, 640, true},
        {1920, 1080, 3, 1136, 640, true},
        {1136, 640, 3, 1136, 640, true},
        {768, 1024, 1, 768, 1024, false},
        {800, 1280, 2, 640, 960, false},
        {1416, 1000, 1, 1024, 768, true},  // n 1.416, just below the first boundary
        {1418, 1000, 2, 960, 640, true},
        {1637, 1000, 2, 960, 640, true},
        {1638, 1000, 3, 1136, 640, true},
    };
    for (auto& c : cases) {
        // The results are static, so each case starts from the defaults.
        AppVO::resetDefaults();
        AppVO::initScreen(c.w, c.h);
        EXPECT_EQ(AppVO::IOS_TYPE, c.kind) << c.w << "x" << c.h;
        EXPECT_EQ(AppVO::STAGE_WIDTH, c.sw) << c.w << "x" << c.h;
        EXPECT_EQ(AppVO::STAGE_HEIGHT, c.sh) << c.w << "x" << c.h;
        EXPECT_EQ(AppVO::LANDSCAPE, c.landscape);
    }
    AppVO::initScreen(1280, 800);
    auto p = AppVO::CENTER_POINT();
    // 1280 / 800 = 1.6 selects the 960 by 640 design, whose centre is 480, 320; the surface's own
    // centre would be 640, 400.
    EXPECT_FLOAT_EQ(p.x, 480);
    EXPECT_FLOAT_EQ(p.y, 320);
    AppVO::resetDefaults();
}
