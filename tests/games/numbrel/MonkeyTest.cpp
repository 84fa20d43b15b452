// Random taps, drags and back-key presses through whole games on a few seeds. Every game must
// reach its end scene or leave through the exit box within a bound of virtual time; no crash,
// no sanitizer report, no stuck state. After an exit the monkey comes back in.
#include <cstdio>
#include <random>

#include "NumbrelFixture.h"
#include "runtime/KeyboardEvent.h"

namespace {

class Monkey : public nbtest::NumbrelFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, RandomPlayAlwaysReachesAnEndWithinItsBound) {
    seed = GetParam();
    std::mt19937 rng(GetParam());
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    constexpr int kGames = 3;
    constexpr int kBoundFrames = 24 * 420;  // 300 s of clock, the countdown, the exit box open, the end delay
    launch();
    int endings = 0, exits = 0;
    for (int g = 0; g < kGames; ++g) {
        frames(2);
        if (sceneName() == "SceneCover") tapNamed("start_btn");
        int frame = 0, lastBack = -1000;
        bool exitBoxSeen = false;
        while (frame < kBoundFrames && sceneName() != "SceneEnd" && !host->exited) {
            int wait = static_cast<int>(uni(2, 12));
            frames(wait);
            frame += wait;
            float r = uni(0, 1);
            if (r < 0.45f && game()) {
                // A drag of a bottle on the table, to anywhere or onto a slot.
                auto& l = game()->bottleList();
                if (l.empty()) continue;
                auto b = l[static_cast<size_t>(uni(0, static_cast<float>(l.size()) - 0.01f))];
                rt::Point to{uni(0, 1024), uni(0, 768)};
                if (uni(0, 1) < 0.6f) to = slotOf(static_cast<int>(uni(1, 4.99f)), static_cast<int>(uni(1, 2.99f)));
                dragFromTo(globalOf(*b->content()), to);
            } else if (r < 0.9f) {
                // The back button is hit now and then, not at every tenth tap, so games also run out of time.
                rt::Point p{uni(0, 1024), uni(0, 768)};
                if (p.x < 120 && p.y < 120 && uni(0, 1) < 0.6f) continue;
                tapAt(p);
            } else if (frame - lastBack >= 51) {  // 2.1 s apart
                stage().keyDown(rt::KeyboardEvent::BACK);
                stage().keyUp(rt::KeyboardEvent::BACK);
                lastBack = frame;
            }
            exitBoxSeen = exitBoxSeen || find("yes_btn");
        }
        ASSERT_TRUE(sceneName() == "SceneEnd" || host->exited) << "seed " << GetParam() << " game " << g;
        if (host->exited) {
            ++exits;
            host->exited = false;
            launch();
        } else {
            ++endings;
            runFor(500);
            tapNamed("cover_btn");
            frames(2);
        }
        (void)exitBoxSeen;
    }
    EXPECT_EQ(endings + exits, kGames);
    RecordProperty("endings", endings);
    RecordProperty("exits", exits);
    RecordProperty("combines", played("numbrel.s_combine"));
    std::printf("monkey seed %u: %d endings, %d exits, %d combinations\n", GetParam(), endings, exits,
                played("numbrel.s_combine"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(3u, 17u, 2024u, 77u));

}  // namespace
