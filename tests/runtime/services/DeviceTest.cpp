#include "runtime/Device.h"

#include <gtest/gtest.h>

#include "runtime/Log.h"

using rt::Device;

namespace {

TEST(DeviceProfiles, NamedProfilesSetFlagsAndScreen) {
    struct Case {
        std::string name;
        bool known, android, pc;
        int w, h;
    };
    for (const Case& c : {Case{"android-tablet", true, true, false, 1024, 768},
                          Case{"android-phone", true, true, false, 1136, 640},
                          Case{"pc", true, false, true, 1024, 768},
                          Case{"toaster", false, true, false, 1024, 768}}) {
        SCOPED_TRACE(c.name);
        rt::Log::setQuiet(true);
        bool known = !c.known;
        auto p = Device::profileNamed(c.name, &known);
        EXPECT_EQ(known, c.known);
        EXPECT_EQ(p.ANDROID, c.android);
        EXPECT_EQ(p.IS_PC, c.pc);
        EXPECT_EQ(p.screenWidth, c.w);
        EXPECT_EQ(p.screenHeight, c.h);
        EXPECT_EQ(p.name, c.known ? c.name : "android-tablet");
    }
}

TEST(DeviceOpenURL, OnlyWebSchemesAreOpened) {
    rt::Log::setQuiet(true);
    Device d(Device::profileNamed("android-tablet"));
    d.openerEnabled = false;
    struct Case {
        std::string url;
        bool opens;
    };
    for (const Case& c : {Case{"http://example.org/a?b=1", true}, Case{"HTTPS://example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"mailto:a@b.c", false}, Case{"https://", false}, Case{"http:example.org", false},
                          Case{"https://a.org/$(reboot)", true}, Case{"https://a.org/ x", false},
                          Case{"https://a.org/\n-x", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        const std::string before = d.lastOpenedURL();
        EXPECT_EQ(d.openURL(c.url), c.opens);
        EXPECT_EQ(d.lastOpenedURL(), c.opens ? c.url : before);
    }
}

TEST(DeviceState, FullScreenAndOrientation) {
    Device d(Device::profileNamed("android-phone"));
    EXPECT_FALSE(d.fullScreen());
    d.requestFullScreen(true);
    EXPECT_TRUE(d.fullScreen());
    EXPECT_EQ(d.orientation(), "default");
    d.setOrientationInternal("rotatedLeft");
    EXPECT_EQ(d.orientation(), "rotatedLeft");
}

}  // namespace
