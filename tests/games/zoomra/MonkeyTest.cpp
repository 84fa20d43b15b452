// Random taps, drags and back-key presses (at least 2.1 s apart) through whole rounds on a few
// seeds. Every round must reach the end scene, or leave through the exit box (the monkey then
// comes back in as from the map), within its bound of virtual time; the sanitizer build checks
// that nothing is used after its release on the way.
#include <random>

#include "ZoomraFixture.h"
#include "runtime/KeyboardEvent.h"

using zoomra::Car;

namespace {

class Monkey : public zmtest::ZoomraFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, RoundsAlwaysReachTheirEndOrTheMap) {
    seed = GetParam();
    launch();
    std::mt19937 rng(GetParam());
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int kRounds = 3, kBoundFrames = 24 * 300;
    int finished = 0, exits = 0, ends = 0;
    double lastBack = -1e9;
    while (finished < kRounds) {
        bool done = false;
        int frame = 0;
        bool sawPlay = false;
        for (; frame < kBoundFrames && !done; ++frame) {
            if (frame % 6 == 0) {
                const int what = pick(100);
                if (what < 45) {
                    tapAt({static_cast<float>(pick(1024)), static_cast<float>(pick(768))});
                } else if (what < 75) {
                    // A car on the road, or one of the buttons on screen.
                    std::vector<rt::DisplayObjectPtr> targets;
                    for (auto& c : Car::list()) targets.push_back(c->content());
                    for (const char* n : {"start_btn", "help_btn", "back_btn", "cover_btn", "no_btn", "yes_btn"})
                        if (auto o = find(n); o && (std::string(n) != "yes_btn" || pick(4) == 0)) targets.push_back(o);
                    if (!targets.empty()) poke(*targets[static_cast<size_t>(pick(static_cast<int>(targets.size())))]);
                } else if (what < 90) {
                    float x = static_cast<float>(pick(1024)), y = static_cast<float>(pick(768));
                    stage().pointerDown(x, y);
                    for (int k = 0; k < 3; ++k) {
                        x += static_cast<float>(pick(81) - 40);
                        y += static_cast<float>(pick(81) - 40);
                        stage().pointerMove(x, y);
                        frames(1);
                        ++frame;
                    }
                    stage().pointerUp(x, y);
                } else if (runtime().clock().now() - lastBack >= 2100) {
                    stage().keyDown(rt::KeyboardEvent::BACK);
                    stage().keyUp(rt::KeyboardEvent::BACK);
                    lastBack = runtime().clock().now();
                }
            }
            frames(1);
            if (!host->game) {
                ++exits;
                done = true;
                host->launch(std::make_shared<zoomra::Zav_zoomra>());  // back in from the map
                frames(2);
            } else if (sceneName() == "SceneGame") {
                sawPlay = true;
            } else if (sawPlay && sceneName() == "SceneEnd") {
                ++ends;
                done = true;
            }
        }
        ASSERT_TRUE(done) << "round " << finished + 1 << " stuck in " << sceneName();
        ++finished;
    }
    EXPECT_EQ(exits + ends, kRounds);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u));

}  // namespace
