// A whole round played by a bot that looks only at the display tree, as a child would look at
// the screen: it reads the word box, works out the idiom from the characters it sees, and hits
// the standing moles that carry a missing character.
#include <set>

#include "BopkinFixture.h"
#include "runtime/Compositor.h"

using bopkin::GameSingleton;

namespace {

class Bot {
public:
    explicit Bot(std::vector<std::string> knows) : idioms_(std::move(knows)) {}

    // The characters the shown idiom still misses, as far as the bot can tell.
    std::set<std::string> missing(const rt::Container& root) const {
        std::set<std::string> out;
        auto box = std::dynamic_pointer_cast<rt::Container>(root.findByName("wordBox"));
        if (!box || !box->visible) return out;
        std::vector<std::string> shown;
        for (int i = 1; i <= 4; ++i) shown.push_back(text(box->findByName("t" + std::to_string(i))));
        for (auto& w : idioms_) {
            auto cs = GameSingleton::chars(w);
            bool fits = cs.size() == 4;
            for (size_t i = 0; fits && i < 4; ++i) fits = shown[i].empty() || shown[i] == cs[i];
            if (!fits) continue;
            for (size_t i = 0; i < 4; ++i)
                if (shown[i].empty()) out.insert(cs[i]);
        }
        return out;
    }

    // Taps one standing mole carrying a missing character; false when there is none.
    bool act(const rt::Container& root, rt::Stage& stage) {
        auto need = missing(root);
        for (int i = 1;; ++i) {
            auto mole = std::dynamic_pointer_cast<rt::Clip>(root.findByName("susliks" + std::to_string(i)));
            if (!mole) return false;
            if (mole->currentFrame() != 6) continue;
            auto sign = mole->findByName("word_txt");
            std::string c = text(sign);
            if (c.empty() || !need.count(c)) continue;
            rt::Rect r = sign->getBounds(nullptr);
            stage.pointerDown(r.x + r.width / 2, r.y + r.height / 2);
            stage.pointerUp(r.x + r.width / 2, r.y + r.height / 2);
            ++taps;
            return true;
        }
    }
    int taps = 0;

private:
    static std::string text(const rt::DisplayObjectPtr& cell) {
        auto c = std::dynamic_pointer_cast<rt::Container>(cell);
        auto t = c ? std::dynamic_pointer_cast<rt::TextField>(c->findByName("_txt")) : nullptr;
        return t ? t->text() : std::string();
    }
    std::vector<std::string> idioms_;
};

class Round : public bktest::BopkinFixture {
protected:
    void shot(const std::string& name) {
        if (!runtime().compositor()) return;
        std::filesystem::create_directories(KV_BOPKIN_SHOTS);
        EXPECT_TRUE(runtime().compositor()->screenshot(std::string(KV_BOPKIN_SHOTS) + "/" + name + ".png"));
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
    int frame = 0, overFrame = -1, tapsInTime = 0;
    bool shotTaken = false;
    // Reaction time of a quick child: one look every quarter second.
    while (sceneName() == "SceneGame" && frame < 24 * 110) {
        if (frame % 6 == 0) bot.act(*root, stage());
        frames(1);
        ++frame;
        if (overFrame < 0 && game() && game()->over()) {
            overFrame = frame;
            tapsInTime = bot.taps;
            EXPECT_EQ(game()->clock()->curTime(), 100);
        }
        if (!shotTaken && frame > 24 * 20 && gs()->gameScore > 0 && bot.missing(*root).size() == 1) {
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
    EXPECT_EQ(score, tapsInTime * 100);  // the bot never hits a wrong mole; taps after the time count for nothing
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
