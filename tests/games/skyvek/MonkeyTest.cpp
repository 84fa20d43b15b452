// Random taps, drags and back-key presses (at least 2.1 s apart: two within 2 s would quit)
// through whole rounds on a few seeds. Every round must reach its end scene or leave through the
// exit box within its bound; leaving counts, and the monkey then comes back in.
#include <random>

#include "SkyvekFixture.h"
#include "runtime/KeyboardEvent.h"

using namespace skyvek;

namespace {

class Monkey : public svtest::SkyvekFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, NeverCrashesNorGetsStuck) {
    seed = GetParam();
    launch();
    std::mt19937 rng(GetParam());
    auto uni = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const int roundBound = 24 * 150;
    int rounds = 0, inRound = 0, lastBack = -1000, frame = 0;
    while (rounds < 2 && frame < 24 * 400) {
        if (!host->game) {
            ++rounds;
            inRound = 0;
            launch();
        }
        ++inRound;
        ASSERT_LT(inRound, roundBound) << "stuck in " << sceneName();
        int roll = uni(0, 99);
        if (roll < 6) {
            stage().pointerDown(static_cast<float>(uni(0, 1023)), static_cast<float>(uni(0, 767)));
            stage().pointerUp(static_cast<float>(uni(0, 1023)), static_cast<float>(uni(0, 767)));
        } else if (roll < 12) {
            float x = static_cast<float>(uni(0, 1023)), y = static_cast<float>(uni(0, 767));
            stage().pointerDown(x, y);
            for (int k = 0; k < 4; ++k) {
                x += static_cast<float>(uni(-60, 60));
                y += static_cast<float>(uni(-60, 60));
                stage().pointerMove(x, y);
                frames(1);
                ++frame;
            }
            stage().pointerUp(x, y);
        } else if (roll < 14) {
            // A finger that aims: one of the buttons on screen.
            for (const char* n : {"start_btn", "cover_btn", "help_btn", "back_btn", "yes_btn", "no_btn"})
                if (uni(0, 2) == 0 && pokeNamed(n)) break;
        } else if (roll < 15 && frame - lastBack > 51) {
            stage().keyDown(rt::KeyboardEvent::BACK, "Escape");
            stage().keyUp(rt::KeyboardEvent::BACK, "Escape");
            lastBack = frame;
        }
        if (sceneName() == "SceneEnd" && inRound > 24) {
            ++rounds;
            inRound = 0;
            tapNamed("cover_btn");
        }
        frames(1);
        ++frame;
    }
    EXPECT_GE(rounds, 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(3u, 17u, 2024u));

}  // namespace
