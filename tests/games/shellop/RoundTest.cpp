// Whole games played by the bot through the stage, and pictures of every scene on the three
// design sizes, letterboxed by the host and stretched.
#include "Bot.h"
#include "ShellopFixture.h"
#include "gamebase/manager/BoxManager.h"

using namespace sltest;

namespace {

// Plays the shellop game from cover to end scene through the stage, checking scores, shots and
// pictures. A bot looks at the display tree, acts, and then one frame runs, over and over until
// the scene changes or a frame bound is hit. The plain tests check a full win and, over several
// seeds, how quickly level 1 is cleared. The parameterised tests inherit the same play loop, scale
// the host to a screen size first, and take pictures from the loop's per-frame callback.
class Round : public ShellopFixture {
protected:
    // Plays until the end scene or the bound; the frames it took.
    int playToTheEnd(Bot& bot, int bound, const std::function<void(int)>& each = {}) {
        auto root = gameRoot();
        int frame = 0;
        while (sceneName() == "SceneGame" && frame < bound) {
            bot.look(*root);
            bot.act(stage());
            frames(1);
            ++frame;
            // Runs after the frame, so on the last pass the game scene may already be gone;
            // callbacks must test game() before using it.
            if (each) each(frame);
        }
        return frame;
    }
};

TEST_F(Round, TheBotClearsAllFiveLevels) {
    seed = 5;
    launch();
    startPlaying();
    Bot bot;
    int lastStep = 1, maxTime = 0;
    // The bound is 12960 frames, nine minutes at 24 frames a second, so a stuck bot ends in a
    // failed scene check instead of a hang.
    playToTheEnd(bot, 24 * 60 * 9, [&](int) {
        if (auto g = game()) {
            lastStep = g->step();
            maxTime = std::max(maxTime, static_cast<int>(g->timer()->curTime()));
        }
    });
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(lastStep, 5);
    EXPECT_TRUE(gs()->win);
    EXPECT_LT(maxTime, 100);
    // 20 pairs matched; a few mismatches may cost points on the way.
    EXPECT_GT(gs()->gameScore, 1000);
    EXPECT_LE(gs()->gameScore, 2000);
    // 20 pairs are 40 fish, so fewer shots would mean that one bubble had counted for two.
    EXPECT_GE(bot.shots, 40);
    // Comparing the whole list also proves that the score was shared exactly once.
    EXPECT_EQ(host->shareScores, (std::vector<int>{gs()->gameScore}));
    EXPECT_EQ(played("sound_b_win"), 1);

    // Back to the cover and a fresh game at 0.
    ASSERT_TRUE(tapNamed("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    startPlaying();
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->step(), 1);
    EXPECT_EQ(fish().size(), 4u);
}

TEST_F(Round, TheBotLeadsFishItShootsAt) {
    for (std::uint64_t s : {1u, 2u, 3u}) {
        SCOPED_TRACE(s);
        // The framework has already run SetUp for the first pass, so each pass closes the previous
        // fixture before opening its own; the last one is closed by the framework.
        TearDown();
        SetUp();
        seed = s;
        launch();
        startPlaying();
        Bot bot;
        int frame = 0, trapped = 0;
        auto root = gameRoot();
        while (frame < 24 * 20 && game() && game()->step() == 1) {
            bot.look(*root);
            bot.act(stage());
            frames(1);
            ++frame;
            int t = 0;
            for (auto& f : fish()) t += f->status() != Fish::STATUS_FREE;
            trapped = std::max(trapped, t);
        }
        EXPECT_EQ(game()->step(), 2) << "level 1 not cleared in 20 s";
        EXPECT_LE(bot.shots, 12);
    }
}

struct Screen {
    int w, h;
    bool fixGame;
    const char* name;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

// Derives from Round for playToTheEnd; the parameter supplies the screen size and the way to fit
// it.
class Screens : public Round, public ::testing::WithParamInterface<Screen> {
protected:
    // Fits the game's 1024 x 768 into the screen as the app's host does.
    void fit() {
        const auto s = GetParam();
        float sx = static_cast<float>(s.w) / 1024, sy = static_cast<float>(s.h) / 768;
        if (s.fixGame) {
            // The smaller ratio keeps the whole game visible, and the spare room is halved on both
            // sides. For 1136 x 640, k is min(1.109, 0.833), the game is 853.3 wide, x becomes
            // 141.3 and y 0.
            float k = std::min(sx, sy);
            host->x = (static_cast<float>(s.w) - 1024 * k) / 2;
            host->y = (static_cast<float>(s.h) - 768 * k) / 2;
            host->scaleX = host->scaleY = k;
        } else {
            host->scaleX = sx;
            host->scaleY = sy;
        }
        gameRoot()->maskRect = rt::Rect{0, 0, 1024, 768};
    }
    std::string tag(const std::string& scene) { return scene + "_" + GetParam().name; }
};

TEST_P(Screens, EveryScene) {
    render = true;
    screenWidth = GetParam().w;
    screenHeight = GetParam().h;
    seed = 5;
    launch();
    fit();
    frames(3);
    shot(tag("cover"));
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(2);
    shot(tag("help"));
    // Every tap target at least 64 design pixels.
    for (const char* n : {"close_btn"}) {
        auto o = find(n);
        ASSERT_TRUE(o);
        // Measured relative to the root, so the size is in design pixels whatever scale the host
        // has.
        rt::Rect r = o->getBounds(gameRoot().get());
        EXPECT_GE(std::min(r.width, r.height), 64) << n;
    }
    ASSERT_TRUE(tapNamed("close_btn"));
    frames(2);
    for (const char* n : {"start_btn", "help_btn"}) {
        rt::Rect r = find(n)->getBounds(gameRoot().get());
        EXPECT_GE(std::min(r.width, r.height), 64) << n;
    }
    startPlaying();
    Bot bot;
    bool shotPlay = false, shotTrapped = false;
    playToTheEnd(bot, 24 * 60 * 9, [&](int) {
        auto g = game();
        if (!g) return;
        int trapped = 0, matched = 0;
        for (auto& f : fish()) {
            trapped += f->status() == Fish::STATUS_TRAPPED;
            matched += f->status() == Fish::STATUS_MATCHED;
        }
        // Exactly one trapped fish with a bubble in the water shows a pair half done; the flag
        // keeps later frames from taking the picture again.
        if (!shotPlay && g->step() == 3 && g->timer()->curTime() >= 8 && !Bubble::list().empty() && trapped == 1) {
            shot(tag("play"));
            shotPlay = true;
        }
        if (!shotTrapped && g->step() == 5 && trapped == 1 && matched == 2 && !Bubble::list().empty()) {
            shot(tag("trapped"));
            shotTrapped = true;
        }
    });
    ASSERT_EQ(sceneName(), "SceneEnd");
    frames(30);
    shot(tag("end_win"));
    rt::Rect r = find("cover_btn")->getBounds(gameRoot().get());
    EXPECT_GE(std::min(r.width, r.height), 64);
    // The other ending, run out of time.
    ASSERT_TRUE(tapNamed("cover_btn"));
    startPlaying();
    // Puts the clock just short of its end, so the 3.5 seconds that follow are enough to lose
    // without playing the level out.
    game()->timer()->setCurTime(99);
    runFor(3500);
    ASSERT_EQ(sceneName(), "SceneEnd");
    frames(30);
    shot(tag("end_lose"));
}

// The names end up in test names, which must be unique and hold only letters, digits and
// underscores, and in the picture names too. 1024 x 768 appears once because both ways of fitting
// give scale 1 there.
INSTANTIATE_TEST_SUITE_P(Sizes, Screens,
                         ::testing::Values(Screen{1024, 768, true, "1024x768"}, Screen{960, 640, true, "960x640_fix"},
                                           Screen{960, 640, false, "960x640_stretch"},
                                           Screen{1136, 640, true, "1136x640_fix"},
                                           Screen{1136, 640, false, "1136x640_stretch"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
