// A whole round played by the bot, alone with the game's host; and a second round from the cover.
#include "Bot.h"
#include "BopkinFixture.h"
#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "support/Pictures.h"

#include <cmath>

using bopkin::GameSingleton;

using bktest::Bot;

namespace {

class Round : public bktest::BopkinFixture {
protected:
    void shot(const std::string& name) {
        if (!runtime().compositor()) return;
        std::filesystem::create_directories(KV_BOPKIN_SHOTS);
        EXPECT_TRUE(runtime().compositor()->screenshot(std::string(KV_BOPKIN_SHOTS) + "/" + name + ".png"));
        kvsupport::expectScreen(runtime(), "bopkin/round_" + name);
    }
};

TEST_F(Round, TheBotPlaysAHundredSecondsToTheEndSceneAndLeaves) {
    render = true;
    launch();
    frames(2);
    shot("cover");
    startPlaying();
    Bot bot(GameSingleton::parseWords(*bank));
    auto root = std::dynamic_pointer_cast<rt::Container>(gamebase::AppVO::ROOT.lock());
    ASSERT_TRUE(root);
    int frame = 0, overFrame = -1, tapsInTime = 0, guessesInTime = 0;
    bool shotTaken = false;
    int oneFilled = 0;
    // Reaction time of a quick child: one look every quarter second.
    while (sceneName() == "SceneGame" && frame < 24 * 110) {
        if (frame % 6 == 0) bot.act(*root, stage());
        frames(1);
        ++frame;
        if (overFrame < 0 && game() && game()->isOver()) {
            overFrame = frame;
            tapsInTime = bot.taps;
            guessesInTime = bot.guesses;
            EXPECT_EQ(game()->clock()->curTime(), 100);
        }
        // The play picture: one blank filled in red, its star effect over, moles up.
        oneFilled = bot.missing(*root).size() == 1 ? oneFilled + 1 : 0;
        if (!shotTaken && frame > 24 * 20 && oneFilled == 20) {
            shot("play");
            shotTaken = true;
        }
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    // The 100 s ran out, and the end came 2000 ms later.
    ASSERT_GT(overFrame, 24 * 95);
    EXPECT_NEAR(frame - overFrame, 48, 1);
    EXPECT_GT(tapsInTime, 20);
    const int score = gs()->gameScore;
    // Sure taps are right; only a guess between two fitting idioms may be wrong. Taps after the
    // time ran out count for nothing.
    EXPECT_LE(score, tapsInTime * 100);
    EXPECT_GE(score, (tapsInTime - guessesInTime) * 100 - guessesInTime * 50);
    ASSERT_EQ(host->shareScores, (std::vector<int>{score}));
    frames(30);
    shot("end");

    tap(*find("back_btn"));
    tap(*find("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(host->game);
    EXPECT_FALSE(GameSingleton::peek());
    auto& ev = host->events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON), ev.end());
    frames(24);  // nothing of the game runs on
}

// Every mole state at once, for the eye: hole, rising, right, wrong, sinking, standing.
TEST_F(Round, EachMoleStateHasItsOwnLook) {
    render = true;
    launch();
    startPlaying();
    const auto& moles = game()->susliks();
    ASSERT_EQ(moles.size(), 6u);
    for (int s = 1; s <= 6; ++s) {
        moles[static_cast<size_t>(s - 1)]->setData(std::string("字"));
        moles[static_cast<size_t>(s - 1)]->setStatus(s);
    }
    frames(4);
    std::vector<int> frames;
    for (auto& m : moles) frames.push_back(m->currentFrame());
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (auto& m : moles) EXPECT_TRUE(m->content()->getChildByName("st_mc")) << m->name();
    shot("states");
}

// Back from the end scene to the cover, a second round starts from a fresh shuffle at score 0.
TEST_F(Round, ASecondRoundStartsFromTheCoverWithoutLoadingAgain) {
    launch();
    startPlaying();
    game()->clock()->setCurTime(99);
    tapMole(*standing(0, game()->wordBox()->emptyWords()[0]));
    runFor(3200);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(host->shareScores, (std::vector<int>{100}));
    tap(*find("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    tap(*find("start_btn"));
    EXPECT_EQ(sceneName(), "SceneGame");  // no second load
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(gs()->wordStep(), 0);
}

}  // namespace

namespace {

double luminance(std::uint32_t rgb) {
    auto lin = [](std::uint32_t c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((rgb >> 16) & 0xff) + 0.7152 * lin((rgb >> 8) & 0xff) + 0.0722 * lin(rgb & 0xff);
}
double contrast(std::uint32_t a, std::uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Round, TheWordBoxCellsLetTheRedAndWhiteCharactersReadClearly) {
    render = true;
    launch();
    startPlaying();
    auto box = std::dynamic_pointer_cast<rt::Container>(find("wordBox"));
    ASSERT_TRUE(box);
    for (int i = 1; i <= 4; ++i) {
        auto cell = box->findByName("t" + std::to_string(i));
        ASSERT_TRUE(cell);
        // The cell's own background, drawn alone at 2x, sampled in two corners clear of its glyph.
        rt::BitmapData pic(140, 150, 0xff000000);
        ASSERT_TRUE(rt::Compositor::drawToBitmap(pic, *cell, rt::Matrix{2, 0, 0, 2, 70, 75}));
        for (auto [x, y] : {std::pair{70 + 44, 75 - 58}, std::pair{70 - 44, 75 + 54}}) {
            const std::uint32_t bg = pic.getPixel(x, y);
            EXPECT_GE(contrast(bg, 0xff0000), 4.5) << "cell " << i << " y " << y << std::hex << " bg " << bg;
            EXPECT_GE(contrast(bg, 0xffffff), 4.5) << "cell " << i << std::hex << " bg " << bg;
        }
    }
}

}  // namespace
