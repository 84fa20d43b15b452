// The whole road on the started app: the robot walks to building 5, the host launches the
// twenty-four puzzle, the bot solves all ten puzzles, the score reaches the host with its share
// panel, and the exit box leads back to the map. The scenes are also shot on each device kind,
// with and without the host's letterboxing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "Bot.h"
#include "NumbrelFixture.h"
#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/Zav_numbrel.h"
#include "games/numbrel/scenes/SceneGame.h"
#include "remote/manager/RemoteParamsManager.h"
#include "SceneGameProbe.h"
#include "support/AppRoadFixture.h"
#include "support/Shots.h"

namespace {

class AppRoad : public kvsupport::AppRoadFixture<numbrel::Zav_numbrel, numbrel::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_numbrel", 5) {}

    numbrel::SceneGameProbe game() { return {}; }
    void shot(const std::string& name) { kvsupport::shot(*runtime, "numbrel", name); }

    // The app started on the map, drawn on a w x h screen when `render`.
    void startOn(int w, int h, bool render) {
        writeSounds(nbtest::gameSounds());
        writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                      R"(<play gameType="1" gameID="5" gameName="巧算二十四" subject="2" gameUrl="lib1/games/numbrel/"/></games>)");
        if (render) {
            ASSERT_NO_FATAL_FAILURE(bootDrawn(w, h));
        } else {
            boot(w, h);
        }
        ASSERT_NO_FATAL_FAILURE(startApp());
    }
};

TEST_F(AppRoad, FromBuildingFiveThroughAllTenPuzzlesAndBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(startOn(1024, 768, false));
    ASSERT_NO_FATAL_FAILURE(walkIn(24 * 40, 24 * 2));
    ASSERT_NO_FATAL_FAILURE(startRound());

    nbtest::Bot bot;
    int frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 300) {
        if (gamebase::GameManager::I()->canClick) bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(numbrel::GameSingleton::I()->win);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], 1000);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    expectQuietOnTheMap(96);
}

struct Screen {
    int w, h;
    bool fixGame;
    const char* name;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class AppShots : public AppRoad, public ::testing::WithParamInterface<Screen> {};

// Every scene on each device kind, for the eye; the game's box always fills the host's mask.
TEST_P(AppShots, EveryScene) {
    const Screen s = GetParam();
    remote::RemoteParamsManager::I().fixGame = s.fixGame;
    ASSERT_NO_FATAL_FAILURE(startOn(s.w, s.h, true));
    ASSERT_NO_FATAL_FAILURE(walkIn(24 * 40, 24 * 2));
    runtime->runFrames(6);
    shot(std::string(s.name) + "_cover");
    ASSERT_NO_FATAL_FAILURE(startRound());
    runtime->runFrames(4);
    shot(std::string(s.name) + "_game");
    nbtest::Bot bot;
    ASSERT_TRUE(bot.act(*gameRoot(), runtime->stage()));
    runtime->runFrames(14);  // the new bottle in its pot, the smoke round it
    shot(std::string(s.name) + "_combine");
    game()->clock()->setCurTime(299);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 5));
    runtime->runFrames(30);
    shot(std::string(s.name) + "_end");
}

// A value of four glyphs (three times the largest numbers, then the smallest less it: -277 of
// 10 7 3 4) is drawn inside its bottle's label on the tablet, the phone and the desktop screen.
class LabelShots : public AppRoad, public ::testing::WithParamInterface<Screen> {
protected:
    void drag(rt::Point a, rt::Point b) {
        auto& st = runtime->stage();
        st.pointerDown(a.x, a.y);
        for (int i = 1; i <= 4; ++i) st.pointerMove(a.x + (b.x - a.x) * float(i) / 4, a.y + (b.y - a.y) * float(i) / 4);
        st.pointerUp(b.x, b.y);
        runtime->runFrames(2);
    }
    // Table bottles a and b into pot `pot`; the new bottle home and taps open again.
    void combine(const std::shared_ptr<numbrel::Bottle>& a, const std::shared_ptr<numbrel::Bottle>& b, int pot) {
        auto& slots = game()->potList().at(size_t(pot - 1))->posList;
        drag(a->content()->localToGlobal({0, 0}), slots.at(0)->localToGlobal({0, 0}));
        drag(b->content()->localToGlobal({0, 0}), slots.at(1)->localToGlobal({0, 0}));
        ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick && !game().busy(); }, 24 * 3));
    }
    std::shared_ptr<numbrel::Bottle> bottleOf(std::int64_t v) {
        for (auto& b : game()->bottleList())
            if (b->count() == numbrel::Fraction(v)) return b;
        return nullptr;
    }
};

TEST_P(LabelShots, AFourGlyphValueStaysInsideTheLabel) {
    const Screen s = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOn(s.w, s.h, true));
    ASSERT_NO_FATAL_FAILURE(walkIn(24 * 40, 24 * 2));
    ASSERT_NO_FATAL_FAILURE(startRound());
    std::vector<std::int64_t> v;
    for (auto& b : game()->bottleList()) v.push_back(b->count().num());
    std::sort(v.begin(), v.end());
    ASSERT_EQ(v.size(), 4u);
    const std::int64_t product = v[1] * v[2] * v[3], want = v[0] - product;
    ASSERT_LE(want, -100) << "the seed's first puzzle makes no four-glyph value";
    ASSERT_NO_FATAL_FAILURE(combine(bottleOf(v[3]), bottleOf(v[2]), numbrel::Pot::ID_MUL));
    ASSERT_NO_FATAL_FAILURE(combine(bottleOf(v[3] * v[2]), bottleOf(v[1]), numbrel::Pot::ID_MUL));
    ASSERT_NO_FATAL_FAILURE(combine(bottleOf(v[0]), bottleOf(product), numbrel::Pot::ID_SUB));
    auto b = bottleOf(want);
    ASSERT_TRUE(b);
    ASSERT_EQ(gamebase::UIScore::text(int(want), 0).size(), 4u);
    // The label's white inside, in the bottle's own space (tools/art/numbrel_svg.py draws it).
    const rt::Rect r = b->uiScore()->digits()->getBounds(b->content().get());
    EXPECT_GE(r.x, -34.f);
    EXPECT_LE(r.x + r.width, 34.f);
    EXPECT_GE(r.y, -20.f);
    EXPECT_LE(r.y + r.height, 50.f);
    runtime->runFrames(2);
    shot(std::string("label_") + s.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, LabelShots,
                         ::testing::Values(Screen{1024, 768, true, "1024x768"}, Screen{1136, 640, true, "1136x640"},
                                           Screen{1920, 1080, true, "1920x1080"}),
                         [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Devices, AppShots,
                         ::testing::Values(Screen{1024, 768, false, "tablet_1024x768"},
                                           Screen{1280, 800, false, "tablet_1280x800"},
                                           Screen{1136, 640, false, "phone_1136x640_stretched"},
                                           Screen{1136, 640, true, "phone_1136x640_letterboxed"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
