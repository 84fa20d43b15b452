// A monkey on the started app: random taps, drags and back-key presses (never two within 2 s,
// which would quit the app) from building 1 through whole rounds. Every round must reach the end
// scene or lead back to the map within its bound; after each round the monkey walks in again.
#include <random>

#include "OrakuAppFixture.h"
#include "runtime/KeyboardEvent.h"

namespace {

class OrakuMonkey : public oktest::OrakuAppFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    static constexpr int ROUNDS = 4;
    static constexpr int ROUND_FRAMES = 24 * 600;  // 10 virtual minutes
    static constexpr int BACK_GAP_FRAMES = 51;     // 2.1 s between two back-key presses
};

TEST_P(OrakuMonkey, RandomInputThroughWholeRoundsNeverSticks) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<float> X(0, 1024), Y(0, 768), U(0, 1);
    int lastBack = -BACK_GAP_FRAMES;
    int frame = 0;
    int ends = 0, exits = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(onMap());
        auto map = std::dynamic_pointer_cast<shell::UIMap1>(current());
        ASSERT_TRUE(map);
        tap(*map->skinChild("c1"));
        ASSERT_TRUE(stepUntil([&] { return host() && host()->game; }, 24 * 30));
        bool done = false;
        for (int n = 0; n < ROUND_FRAMES && !done; ++n, ++frame) {
            if (n % 4 == 0) {
                float r = U(rng);
                if (r < 0.05f && frame - lastBack >= BACK_GAP_FRAMES) {
                    runtime->stage().keyDown(rt::KeyboardEvent::BACK);
                    runtime->stage().keyUp(rt::KeyboardEvent::BACK);
                    lastBack = frame;
                } else if (r < 0.25f) {
                    float x0 = X(rng), y0 = Y(rng), x1 = X(rng), y1 = Y(rng);
                    runtime->stage().pointerDown(x0, y0);
                    for (int k = 1; k <= 4; ++k)
                        runtime->stage().pointerMove(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4);
                    runtime->stage().pointerUp(x1, y1);
                } else {
                    tapAt(X(rng), Y(rng));
                }
            }
            runtime->step();
            ASSERT_FALSE(runtime->quitRequested());
            if (onMap()) {
                ++exits;
                done = true;
            } else if (sceneName() == "SceneEnd") {
                ++ends;
                done = true;
            }
        }
        ASSERT_TRUE(done) << "stuck in " << sceneName();
        if (!onMap()) {
            // Out through the exit box.
            runtime->runFrames(4);
            tap(*gameRoot()->findByName("back_btn"));
            auto yes = gameRoot() ? gameRoot()->findByName("yes_btn") : nullptr;
            ASSERT_TRUE(yes);
            tap(*yes);
            ASSERT_TRUE(stepUntil([&] { return onMap(); }, 24));
        }
        EXPECT_FALSE(oraku::GameSingleton::peek());
        runtime->runFrames(24);
    }
    EXPECT_EQ(ends + exits, ROUNDS);
    RecordProperty("ends", ends);
    RecordProperty("frames", frame);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OrakuMonkey, ::testing::Values(3u, 17u, 404u, 9001u));

}  // namespace
