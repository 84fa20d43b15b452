// Every scene on the three design sizes, as the host fits the 1024 x 768 game into them (on the
// wide one both letterboxed and stretched), written as PNGs to look at by eye. The device screen is
// shown whole, scaled into the test stage, with its bars dark.
#include "ZoomraFixture.h"
#include "support/Shots.h"

using zoomra::Car;

namespace {

using kvsupport::Device;
using Shots = kvsupport::DeviceShots<zmtest::ZoomraFixture>;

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
                         kvsupport::deviceTestName);

}  // namespace
