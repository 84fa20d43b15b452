// Random taps, drags and back-key presses (at least 2.1 s apart: two within 2 s quit the app)
// through whole rounds on a few seeds. Every round must reach its end scene or leave through the
// exit box within its bound; after leaving, the monkey comes back in with a new launch.
#include <random>

#include "ShellopFixture.h"
#include "runtime/Runtime.h"

using namespace sltest;

namespace {

class Monkey : public ShellopFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, RandomPlayAlwaysEndsTheRound) {
    seed = GetParam();
    launch();
    std::mt19937 rnd(GetParam());
    auto coin = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    constexpr int kBound = 24 * 60 * 5;  // frames a round may take
    constexpr double kBackGapMs = 2100;
    double lastBack = -1e9;
    int ended = 0, left = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        bool done = false;
        for (int frame = 0; frame < kBound && !done; ++frame) {
            if (frame % 5 == 0) {
                const float x = static_cast<float>(coin(1024)), y = static_cast<float>(coin(768));
                switch (coin(10)) {
                    case 0: {  // a drag
                        stage().pointerDown(x, y);
                        for (int k = 1; k <= 4; ++k) {
                            stage().pointerMove(x + 20.f * k, y - 10.f * k);
                            frames(1);
                        }
                        stage().pointerUp(x + 80, y - 40);
                        break;
                    }
                    case 1: {
                        const double now = runtime().clock().now();
                        if (now - lastBack >= kBackGapMs) {
                            stage().keyDown(27, "Escape");
                            lastBack = now;
                        }
                        break;
                    }
                    case 2:
                    case 3:
                        // Now and then a button the monkey can see, as children tap what shines.
                        for (const char* n : {"start_btn", "help_btn", "close_btn", "no_btn", "cover_btn", "back_btn", "yes_btn"})
                            if (coin(3) == 0 && pokeNamed(n)) break;
                        break;
                    default:
                        tapAt({x, y});
                }
            }
            frames(1);
            if (!host->game) {
                ++left;
                done = true;
            } else if (sceneName() == "SceneEnd") {
                ++ended;
                done = true;
            }
        }
        ASSERT_TRUE(done) << "stuck in " << sceneName();
        if (!host->game) {
            shellop::GameSingleton::destory();
            gamebase::GameManager::I()->destoryGame();
            launch();
        } else {
            tapNamed("cover_btn");
        }
        frames(2);
    }
    EXPECT_EQ(ended + left, 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 7u, 42u));

}  // namespace
