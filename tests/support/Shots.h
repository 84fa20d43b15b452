#pragma once
// Screenshots: PNGs under KV_SHOTS_DIR/<word>/ for the eye, each compared with its reference
// tests/pictures/<word>/<name>.png (support/Pictures.h); and the host's fit of the 1024 x 768 game
// into a device's design, shown whole on the test stage with dark bars, for shots taken on each
// design size. Needs KV_SHOTS_DIR (kv_add_game_tests defines it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "support/Pictures.h"

namespace kvsupport {

// Writes KV_SHOTS_DIR/<word>/<name>.png and compares it with its reference, when the runtime draws.
inline void shot(rt::Runtime& run, const std::string& word, const std::string& name) {
    if (!run.compositor()) return;
    auto d = std::filesystem::path(KV_SHOTS_DIR) / word;
    std::filesystem::create_directories(d);
    EXPECT_TRUE(run.compositor()->screenshot((d / (name + ".png")).string()));
    expectScreen(run, word + "/" + name);
}

// A device's design size, and whether the host letterboxes the game into it or stretches it.
struct Device {
    const char* name;
    float w, h;
    bool fixGame;
};

// GoogleTest prints the device by name, not as the struct's bytes.
inline void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

// The test's name for a device ("1136x640_fit" -> "1136_640_fit").
inline std::string deviceTestName(const ::testing::TestParamInfo<Device>& info) {
    std::string n = info.param.name;
    for (auto& ch : n)
        if (ch == 'x') ch = '_';
    return n;
}

// Moves `host` (the game's host container) into a screen of the device's design, placed as the
// app's host fits the game, masked to the game's box; the screen is scaled into the stage.
inline std::shared_ptr<rt::Container> fitIntoDevice(rt::Stage& stage, const std::shared_ptr<rt::Container>& host,
                                                    const Device& d) {
    auto screen = std::make_shared<rt::Container>();
    const float k = std::min(1024 / d.w, 768 / d.h);
    screen->scaleX = screen->scaleY = k;
    auto bars = std::make_shared<rt::Shape>();
    bars->fillRect(0, 0, d.w, d.h, 0x3b2a1a);
    screen->addChild(bars);
    host->removeFromParent();
    screen->addChild(host);
    const float g = 1024.f / 768, a = d.w / d.h;
    if (!d.fixGame) {
        host->scaleX = d.w / 1024;
        host->scaleY = d.h / 768;
    } else if (g > a) {
        host->scaleX = host->scaleY = d.w / 1024;
        host->y = (d.h - d.w / g) / 2;
    } else {
        host->scaleX = host->scaleY = d.h / 768;
        host->x = (d.w - d.h * g) / 2;
    }
    host->maskRect = rt::Rect{0, 0, 1024, 768};
    stage.addChild(screen);
    return screen;
}

// A game fixture (GameFixture's stage(), host and shot()) run once per device: fit() shows the
// host in the device's design, snap() names a shot after the scene and the device.
template <class Fixture>
class DeviceShots : public Fixture, public ::testing::WithParamInterface<Device> {
protected:
    std::shared_ptr<rt::Container> screen;

    void fit(const Device& d) { screen = fitIntoDevice(this->stage(), this->host, d); }
    void snap(const std::string& scene) { this->shot(scene + "_" + this->GetParam().name); }
};

}  // namespace kvsupport
