// Every scene on the three design sizes, as the host fits the 1024 x 768 game into them (on the
// wide one both letterboxed and stretched), written as PNGs to look at by eye. The device screen is
// shown whole, scaled into the test stage, with its bars dark.
#include "ZoomraFixture.h"
#include "runtime/Shape.h"

using zoomra::Car;

namespace {

struct Device {
    const char* name;
    float w, h;
    bool fixGame;
};

class Shots : public zmtest::ZoomraFixture, public ::testing::WithParamInterface<Device> {
protected:
    std::shared_ptr<rt::Container> screen;

    // The host's fit of the game's design into the device's design, shown on the test stage.
    void fit(const Device& d) {
        screen = std::make_shared<rt::Container>();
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
        stage().addChild(screen);
    }
    void snap(const std::string& scene) { shot(scene + "_" + GetParam().name); }
};

TEST_P(Shots, EveryScene) {
    render = true;
    launch();
    fit(GetParam());
    frames(2);
    ASSERT_EQ(sceneName(), "SceneCover");
    snap("cover");
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneHelp");
    snap("help");
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneCover");
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(20);
    snap("countdown");
    ASSERT_TRUE(framesUntil([&] { return game()->started(); }, 24 * 6));
    game()->cc()->setPause(true);
    for (auto& c : cars()) c->dispose();
    // A busy crossing: one car of each look, one speeding, one waiting at the crossing.
    auto east = setOut(1, 1), west = setOut(2, 2), south = setOut(3, 3), north = setOut(4, 4);
    frames(30);
    tapCar(*east);
    tapCar(*north);
    tapCar(*north);
    frames(4);
    snap("play");
    frames(10);
    // Into the waiting car.
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 24 * 6));
    frames(5);
    snap("crash");
    ASSERT_TRUE(framesUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 12));
    frames(30);
    snap("end");
}

INSTANTIATE_TEST_SUITE_P(Devices, Shots,
                         ::testing::Values(Device{"1024x768", 1024, 768, true}, Device{"960x640", 960, 640, true},
                                           Device{"1136x640_fit", 1136, 640, true},
                                           Device{"1136x640_stretch", 1136, 640, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == 'x') ch = '_';
                             return n;
                         });

}  // namespace
