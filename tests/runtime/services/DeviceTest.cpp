/*
 * Tests device profiles, the filter on URLs, the full screen flag and orientation changes. A
 * profile looked up by name is used to build a Device; screenResized() and turnTo() then report a
 * turn to the stage as a changing event, which a listener may cancel, followed by a change event
 * if none did. TurnLog listens on the stage and records both, so the tests can check the order of
 * events as well as the final orientation.
 */
#include "runtime/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDir.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

using rt::Device;

namespace {

TEST(DeviceProfiles, NamedProfilesSetFlagsAndScreen) {
    struct Case {
        std::string name;
        bool known, android, pc;
        int w, h;
    };
    // An unknown name such as "toaster" must give a complete, usable profile: it falls back to
    // android-tablet, name included, and reports the miss only through the flag.
    for (const Case& c : {Case{"android-tablet", true, true, false, 1024, 768},
                          Case{"android-phone", true, true, false, 1136, 640},
                          Case{"pc", true, false, true, 1024, 768},
                          Case{"toaster", false, true, false, 1024, 768}}) {
        SCOPED_TRACE(c.name);
        rt::Log::setQuiet(true);
        // Starts as the opposite of the expected answer, so the check fails if profileNamed()
        // leaves the flag unset.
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
    // With the opener off, an accepted URL still returns true and is still recorded, which is all
    // the loop needs.
    d.openerEnabled = false;
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case and must be followed by // and a host. Spaces
    // and line breaks are refused anywhere in the text, while $(...) counts as ordinary URL text.
    for (const Case& c : {Case{"http://example.org/a?b=1", true}, Case{"HTTPS://example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"mailto:a@b.c", false}, Case{"https://", false}, Case{"http:example.org", false},
                          Case{"https://a.org/$(reboot)", true}, Case{"https://a.org/ x", false},
                          Case{"https://a.org/\n-x", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        // One device serves all the cases, so a refused URL must leave the last accepted one in
        // place.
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
    // Takes no stage, unlike turnTo(); later tests use it to set a starting orientation before a
    // log is attached.
    d.setOrientationInternal("rotatedLeft");
    EXPECT_EQ(d.orientation(), "rotatedLeft");
}

// What the stage hears of turns: "changing a>b" and "change a>b".
struct TurnLog {
    // The listeners capture this, so a log must not be copied or moved, and it must live as long
    // as the stage may send these events.
    explicit TurnLog(rt::Stage& stage, std::string refuse = {}) : refused(std::move(refuse)) {
        for (const char* type : {rt::OrientationEvent::ORIENTATION_CHANGING, rt::OrientationEvent::ORIENTATION_CHANGE})
            stage.addEventListener(type, [this](rt::Event& e) {
                // The cast relies on the listener being added for the two orientation event types
                // only.
                auto& o = static_cast<rt::OrientationEvent&>(e);
                seen.push_back((e.type == rt::OrientationEvent::ORIENTATION_CHANGING ? "changing " : "change ") +
                               o.beforeOrientation + ">" + o.afterOrientation);
                // Cancelling at the changing event is what stops the turn; the change event is
                // then not sent.
                if (o.afterOrientation == refused) e.preventDefault();
            });
    }
    std::string refused;
    std::vector<std::string> seen;
};

TEST(DeviceOrientation, AScreenTurnedTallerThanWideIsPortrait) {
    rt::Stage stage(1024, 768);
    Device d(Device::profileNamed("android-tablet"));
    d.setOrientationInternal("rotatedLeft");
    TurnLog log(stage);
    d.screenResized(stage, 1280, 800);  // still landscape: no turn
    d.screenResized(stage, 768, 1024);
    EXPECT_EQ(d.orientation(), "default");
    d.screenResized(stage, 600, 900);  // still portrait
    // 900 > 900 is false, so a square counts as landscape and turns the device back. Of the four
    // resizes only the second and this one are turns, hence four log entries.
    d.screenResized(stage, 900, 900);  // square is not taller than wide
    EXPECT_EQ(d.orientation(), "rotatedLeft");
    EXPECT_EQ(log.seen, (std::vector<std::string>{"changing rotatedLeft>default", "change rotatedLeft>default",
                                                  "changing default>rotatedLeft", "change default>rotatedLeft"}));
}

TEST(DeviceOrientation, ACancelledTurnKeepsTheOrientation) {
    rt::Stage stage(1024, 768);
    Device d(Device::profileNamed("android-tablet"));
    d.setOrientationInternal("rotatedLeft");
    TurnLog log(stage, "default");  // a landscape app refuses portrait
    d.screenResized(stage, 768, 1024);
    EXPECT_EQ(d.orientation(), "rotatedLeft");
    // The refused turn left rotatedLeft in force, which already fits a wide screen, so no event
    // may appear here.
    d.screenResized(stage, 1024, 768);  // back to the shape it kept: nothing to turn
    // The log refuses only "default", so this turn goes through; asking for it again returns false
    // and sends nothing.
    EXPECT_TRUE(d.turnTo(stage, "rotatedRight"));
    EXPECT_FALSE(d.turnTo(stage, "rotatedRight"));  // already there
    EXPECT_EQ(d.orientation(), "rotatedRight");
    EXPECT_EQ(log.seen, (std::vector<std::string>{"changing rotatedLeft>default", "changing rotatedLeft>rotatedRight",
                                                  "change rotatedLeft>rotatedRight"}));
}

TEST(DeviceOrientation, ADeviceWithoutOrientationChangesNeverTurns) {
    rt::Stage stage(1024, 768);
    Device d(Device::profileNamed("pc"));
    // The test compares with whatever the profile starts with, so it does not depend on a
    // particular value.
    const std::string before = d.orientation();
    TurnLog log(stage);
    d.screenResized(stage, 600, 900);
    EXPECT_FALSE(d.turnTo(stage, "rotatedRight"));
    EXPECT_EQ(d.orientation(), before);
    EXPECT_TRUE(log.seen.empty());
}

TEST(DeviceOrientation, TheRuntimeStartsFromItsScreensShape) {
    rt::Log::setQuiet(true);
    struct Case {
        int w, h;
        const char* orientation;
    };
    // The same rule as for a resize applies at startup: only a screen taller than wide is
    // "default", so 800x800 starts as rotatedLeft.
    for (const Case& c : {Case{1024, 768, "rotatedLeft"}, Case{768, 1024, "default"}, Case{800, 800, "rotatedLeft"}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Declared before the runtime, so the runtime is destroyed first and its folders outlive
        // it.
        kvtest::TestDir dir;
        rt::Runtime::Options o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        o.assetDir = dir / "assets";
        o.storageDir = dir / "storage";
        o.documentsDir = dir / "docs";
        rt::Runtime runtime(o);
        EXPECT_EQ(runtime.device().orientation(), c.orientation);
    }
}

}  // namespace
