// The whole road on the started app: the robot walks to building 1, the host launches the card
// game, the bot clears all eight levels, the score reaches the host with the share panel, and the
// player leaves through the exit box back to the map. Then the game's scenes inside the host on
// the three device kinds, letterboxed and stretched, for the eye.
#include <gtest/gtest.h>

#include "OrakuAppFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Compositor.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/VolumeManager.h"

using namespace shell;
using contract::ZavGameEvent;

namespace {

class OrakuAppRoad : public oktest::OrakuAppFixture {};

TEST_F(OrakuAppRoad, FromBuildingOneThroughAFullWinToTheShareButtonAndBackToTheMap) {
    startApp();
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    auto c1 = map->skinChild("c1");
    ASSERT_TRUE(c1);
    tap(*c1);
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    auto h = host();
    ASSERT_TRUE(h->game);
    std::vector<int> shared;
    h->addEventListener(ZavGameEvent::SHOW_SHARE_BUTTON, [&](rt::Event& e) {
        if (auto* z = dynamic_cast<ZavGameEvent*>(&e))
            if (auto* v = contract::ShareButtonEventVO::read(z->data)) shared.push_back(v->score);
    }, true);

    auto start = gameRoot()->findByName("start_btn");
    ASSERT_TRUE(start);
    tap(*start);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 6));
    int pairs = 0;
    for (auto& l : scene()->layouts()) pairs += static_cast<int>(l.size()) / 2;

    play(24 * 300);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(oraku::GameSingleton::I()->win);
    ASSERT_EQ(shared, (std::vector<int>{pairs * 20}));
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));  // the host's share panel

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(oraku::GameSingleton::peek());
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    runtime->runFrames(72);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

// Every scene inside the host on each device kind, with and without letterboxing.
struct Screen {
    int w, h;
    bool fixGame;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h << (s.fixGame ? " letterboxed" : " stretched"); }

class OrakuHostShots : public OrakuAppRoad, public ::testing::WithParamInterface<Screen> {
protected:
    void shot(const std::string& name) {
        if (!runtime->compositor()) return;
        auto d = std::filesystem::path(KV_SHOTS_DIR) / "oraku";
        std::filesystem::create_directories(d);
        EXPECT_TRUE(runtime->compositor()->screenshot((d / (std::string(GetParam().name) + "_" + name + ".png")).string()));
    }
};

TEST_P(OrakuHostShots, EverySceneFitsTheScreen) {
    const Screen s = GetParam();
    // HostFixture::start with a compositor.
    rt::Runtime::Options o;
    o.screenWidth = s.w;
    o.screenHeight = s.h;
    o.render = true;
    o.assetDir = (root / "app").string();
    o.storageDir = (root / "storage").string();
    o.documentsDir = (root / "documents").string();
    runtime = std::make_unique<rt::Runtime>(o);
    ASSERT_TRUE(runtime->compositor());
    app = std::make_shared<Kelvanto_Android>();
    UIMap1::bind();
    UIGame::bind();
    registerReal();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    remote::RemoteParamsManager::I().fixGame = s.fixGame;
    GameVO::I().curGameID = 1;
    ASSERT_TRUE(LoadGameManager::I().loadGame(GameVO::I().playVO()));
    ASSERT_TRUE(stepUntil([&] { return host() && sceneName() == "SceneCover"; }, 24 * 5));
    runtime->runFrames(4);
    shot("cover");
    tap(*gameRoot()->findByName("help_btn"));
    runtime->runFrames(4);
    shot("help");
    tap(*gameRoot()->findByName("back_btn"));
    runtime->runFrames(2);
    tap(*gameRoot()->findByName("start_btn"));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick && sceneName() == "SceneGame"; }, 24 * 6));
    // The biggest layout, a pair turning up.
    for (int i = 0; i < 7; ++i) {
        auto ps = scene()->pokers();
        for (size_t a = 0; a < ps.size(); ++a)
            for (size_t b = a + 1; b < ps.size(); ++b)
                if (ps[a]->id == ps[b]->id && ps[a]->status() == oraku::Poker::FACE_DOWN &&
                    ps[b]->status() == oraku::Poker::FACE_DOWN) {
                    tap(*ps[a]->content());
                    tap(*ps[b]->content());
                }
        runtime->runFrames(12);
        ASSERT_TRUE(stepUntil([&] { return scene()->playing(); }, 24 * 3));
    }
    ASSERT_EQ(scene()->level(), 8);
    auto ps = scene()->pokers();
    tap(*ps[0]->content());
    tap(*ps[1]->content());
    runtime->runFrames(7);
    shot("level8_turning");
    scene()->clock()->setCurTime(scene()->clock()->totalTime - 1);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 4));
    runtime->runFrames(30);
    shot("end");
    EXPECT_TRUE(host()->uiShare != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, OrakuHostShots,
                         ::testing::Values(Screen{1024, 768, true, "tablet"}, Screen{1280, 800, true, "wide"},
                                           Screen{1136, 640, true, "phone_fit"}, Screen{1136, 640, false, "phone_stretch"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
