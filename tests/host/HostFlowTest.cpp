// The whole road on the started app: the robot walks to a building, the host launches the
// framework's tiny test game in its place, the game is fitted and masked for the design size, played
// to its end, shared, and left through its exit box back to the map.
#include <gtest/gtest.h>

#include <tuple>

#include "HostFixture.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ImageCodec.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/map/Robot.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/display/ui/share/UIShare.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/ShareManager.h"
#include "shell/manager/VolumeManager.h"
#include "shell/mobileTool/share/NativeShare.h"
#include "shell/mobileTool/share/ShareSheet.h"
#include "support/Pictures.h"
#include "tiny/GameSingleton.h"
#include "tiny/Zav_tiny.h"

using namespace shell;
using namespace hosttest;
using contract::ZavGameEvent;
using shelltest::slurp;

namespace {

struct Screen {
    int w, h;
    // Expected fit of the 1024 x 768 game: kept in proportion with or without fixGame.
    UIGame::Fit fix;
};

const Screen kScreens[] = {
    {1024, 768, {0, 0, 1, 1, 1024, 768}},
    {960, 640, {53.333f, 0, 0.83333f, 0.83333f, 853.333f, 640}},
    {1136, 640, {141.333f, 0, 0.83333f, 0.83333f, 853.333f, 640}},
};

// The started app on its real map, the tiny game standing in for building 1's.
class AppOnMap : public HostFixture {
protected:

    void SetUp() override {
        HostFixture::SetUp();
        for (const char* n : {"sound_b_click", "sound_b_win", "sound_b_lose", "tiny.s_game_name", "tiny.s_bg"})
            shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
    }
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_oraku");
        if (app) app->removeFromParent();
        app.reset();
        gamebase::GameManager::I()->destoryGame();
        HostFixture::TearDown();
    }
    void startApp(int w, int h) {
        runtime = std::make_unique<rt::Runtime>(headlessOptions(w, h, true));
        rt::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        ASSERT_TRUE(runtime->art().loadModule(KV_TINY_ART));
        ShellScreens::bindAll();
        LoadGameManager::registerGame("Zav_oraku", [] { return std::make_shared<tiny::Zav_tiny>(); });
        app = std::make_shared<Kelvanto_Android>();
        runtime->stage().addChild(app);
    }
    std::shared_ptr<rt::DisplayObject> inGame(const std::string& n) {
        auto h = host();
        if (!h || !h->game) return nullptr;
        auto r = std::dynamic_pointer_cast<rt::Container>(h->game->displayObject());
        return r ? r->findByName(n) : nullptr;
    }
};

class HostFlow : public AppOnMap, public testing::WithParamInterface<std::tuple<int, bool>> {};

}  // namespace

TEST_P(HostFlow, MapToTheGameToTheShareSheetAndBack) {
    const Screen& sc = kScreens[std::get<0>(GetParam())];
    const bool fixGame = std::get<1>(GetParam());
    startApp(sc.w, sc.h);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    ASSERT_EQ(AppVO::STAGE_WIDTH, static_cast<unsigned>(sc.w));
    ASSERT_EQ(AppVO::STAGE_HEIGHT, static_cast<unsigned>(sc.h));
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);
    remote::RemoteParamsManager::I().fixGame = fixGame;

    // A finger on building 1's tap area: the robot walks there and the game opens on arrival.
    auto c1 = map->skinChild("c1");
    ASSERT_TRUE(c1);
    tap(*c1);
    EXPECT_TRUE(map->robot->walking());
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 20));
    EXPECT_TRUE(logged("map: game 1 requested (翻牌)"));
    auto h = host();
    EXPECT_EQ(WindowManager::I().list, std::vector<std::string>{"UIMap1"});
    EXPECT_FALSE(VolumeManager::I().isPlaying("bg1"));
    EXPECT_EQ(GameVO::I().lastGameID, 1);
    ASSERT_TRUE(h->game);
    auto gameRoot = h->game->displayObject();

    // Fit and mask.
    const UIGame::Fit& want = sc.fix;
    EXPECT_NEAR(gameRoot->x, want.x, 0.01);
    EXPECT_NEAR(gameRoot->y, want.y, 0.01);
    EXPECT_NEAR(gameRoot->scaleX, want.scaleX, 0.0001);
    EXPECT_NEAR(gameRoot->scaleY, want.scaleY, 0.0001);
    ASSERT_TRUE(gameRoot->maskRect);
    EXPECT_NEAR(gameRoot->maskRect->width * gameRoot->scaleX, want.maskWidth, 0.01);
    EXPECT_NEAR(gameRoot->maskRect->height * gameRoot->scaleY, want.maskHeight, 0.01);
    if (want.x >= 2) {
        // Art of the game reaching past its design (a bar across three widths) stays inside the mask:
        // the band beside the game shows the background.
        auto bar = std::make_shared<rt::Shape>();
        bar->fillRect(-1024, 380, 3072, 40, 0xff7a59);
        std::dynamic_pointer_cast<rt::Container>(gameRoot)->addChild(bar);
        rt::BitmapData withGame(sc.w, sc.h, 0xff000000), withoutGame(sc.w, sc.h, 0xff000000);
        withGame.draw(*h);
        h->containerGame->visible = false;
        withoutGame.draw(*h);
        h->containerGame->visible = true;
        bar->removeFromParent();
        const int barY = static_cast<int>(want.y + 400 * want.scaleY);
        const int band = static_cast<int>(want.x / 2), inside = static_cast<int>(want.x + 10);
        EXPECT_EQ(withGame.getPixel(band, barY), withoutGame.getPixel(band, barY)) << "the bar shows beside the game";
        EXPECT_EQ(withGame.getPixel(inside, barY), 0xff7a59u);
    }
    ASSERT_TRUE(h->mask_mc);
    const rt::Rect maskBounds = h->mask_mc->getBounds(h.get());
    EXPECT_NEAR(maskBounds.x, want.x, 0.01);
    EXPECT_NEAR(maskBounds.width, want.maskWidth, 0.5);
    EXPECT_NEAR(maskBounds.height, want.maskHeight, 0.5);
    EXPECT_EQ(gameRoot->parent(), h->containerGame.get());

    // Play: start, let the countdown run, hit twice, wait for the end scene.
    double endAt = -1;
    h->addEventListener(ZavGameEvent::SHOW_SHARE_BUTTON, [&](rt::Event&) { endAt = runtime->clock().now(); }, true);
    auto start = inGame("start_btn");
    ASSERT_TRUE(start);
    tap(*start);
    runtime->runFrames(24 * 5);
    auto hit = inGame("hit_btn");
    ASSERT_TRUE(hit);
    tap(*hit);
    tap(*hit);
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, 20);
    ASSERT_TRUE(stepUntil([&] { return endAt >= 0; }, 24 * 10));
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));
    EXPECT_GE(runtime->clock().now() - endAt, 100);
    EXPECT_LT(runtime->clock().now() - endAt, 100 + rt::Runtime::FRAME_MS);
    EXPECT_EQ(h->getChildAt(h->numChildren() - 1), h->uiShare);
    EXPECT_EQ(h->uiShare->score(), 20);

    // The picture is the host screen without the game box's back button.
    auto picture = h->uiShare->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), sc.w);
    EXPECT_EQ(picture->height(), sc.h);
    auto back = inGame("back_btn");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->visible) << "shown again after the picture";
    const rt::Rect b = back->getBounds(h.get());
    rt::BitmapData withBack(sc.w, sc.h, 0xff000000);
    h->uiShare->visible = false;
    withBack.draw(*h);
    h->uiShare->visible = true;
    const int bx = static_cast<int>(b.x + b.width / 2), by = static_cast<int>(b.y + b.height / 2);
    EXPECT_NE(picture->getPixel(bx, by), withBack.getPixel(bx, by));
    EXPECT_EQ(picture->getPixel(sc.w / 2, sc.h / 2), withBack.getPixel(sc.w / 2, sc.h / 2));

    // Share: the JPEG of the picture at quality 70 and the score text.
    ASSERT_TRUE(h->uiShare->share_btn);
    tap(*h->uiShare->share_btn->content);
    auto files = jpegs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(slurp(files[0]), *rt::ImageCodec::encodeJpeg(*picture, 70));
    auto& native = NativeShare::I();
    ASSERT_EQ(native.history().size(), 1u);
    EXPECT_EQ(native.history()[0].text, "嘿嘿，我在《Kelvanto-翻牌》中获得20分，谁比我厉害呢？");
    ASSERT_TRUE(native.sheet() && native.sheet()->close_btn);
    // The picture fills its frame on every design, wide ones too: no bands beside or above it.
    ASSERT_TRUE(native.sheet()->picture);
    const auto* frame = native.sheet()->picture->parent();
    const rt::Rect pic = frame->getBounds(frame);  // what shows: the picture inside its frame's mask
    EXPECT_NEAR(pic.width, ShareSheet::PIC_WIDTH, 0.5);
    EXPECT_NEAR(pic.height, ShareSheet::PIC_HEIGHT, 0.5);
    // Cut evenly on both sides: the middle of the saved picture is the middle of the frame.
    const rt::Rect whole = native.sheet()->picture->getBounds(frame);
    EXPECT_NEAR(whole.x + whole.width / 2, pic.x + pic.width / 2, 0.5);
    EXPECT_NEAR(whole.y + whole.height / 2, pic.y + pic.height / 2, 0.5);
    runtime->runFrames(1);
    kvsupport::expectScreen(*runtime, "host/share_sheet_" + std::to_string(sc.w) + "x" + std::to_string(sc.h) +
                                          (fixGame ? "_fix" : ""));
    tap(*native.sheet()->close_btn->content);
    EXPECT_FALSE(native.sheet());

    // With a developer link set, the same panel shares the same file with the link appended.
    remote::RemoteParamsManager::I().itunesDeveloperUrl = "https://example.org/kelvanto";
    tap(*h->uiShare->share_btn->content);
    ASSERT_EQ(native.history().size(), 2u);
    EXPECT_EQ(native.history()[1].file, files[0].string());
    EXPECT_EQ(native.history()[1].text,
              "嘿嘿，我在《Kelvanto-翻牌》中获得20分，谁比我厉害呢？ https://example.org/kelvanto");
    native.closeSheet();

    // A won game without score, as a game reports it on its root.
    remote::RemoteParamsManager::I().itunesDeveloperUrl = "null";
    ZavGameEvent won(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(-1));
    gameRoot->dispatchEvent(won);
    ASSERT_TRUE(stepUntil([&] { return h->uiShare && h->uiShare->score() == -1; }, 10));
    tap(*h->uiShare->share_btn->content);
    EXPECT_EQ(jpegs().size(), 2u);
    EXPECT_EQ(native.history().back().text, "嘿嘿，我在《Kelvanto-翻牌》中获得了胜利，无人能及！");
    native.closeSheet();

    // Leave through the game's exit box.
    std::weak_ptr<rt::DisplayObject> weakRoot = gameRoot;
    gameRoot.reset();
    tap(*inGame("back_btn"));
    auto yes = inGame("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_TRUE(weakRoot.expired()) << "the game is released";
    EXPECT_FALSE(h->uiShare);
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    auto back2 = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(back2);
    EXPECT_TRUE(back2->robot->curIndex().equal(UIMap1::layout(AppVO::IOS_TYPE).buildings[0]));
    runtime->runFrames(48);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

INSTANTIATE_TEST_SUITE_P(Designs, HostFlow, testing::Combine(testing::Values(0, 1, 2), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& i) {
                             const Screen& s = kScreens[std::get<0>(i.param)];
                             return std::to_string(s.w) + "x" + std::to_string(s.h) +
                                    (std::get<1>(i.param) ? "_fixGame" : "_noFixGame");
                         });

namespace {

// A damaged art module of the app: the game it belongs to (or, for the framework's module, every
// game) is never entered, the building's tap ends in the launcher's tip, and the map goes on.
struct Damage {
    const char* name;
    const char* module;
    int how;  // 0 truncated, 1 garbage, 2 missing, 3 empty
};

class BrokenArt : public AppOnMap {
protected:
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_bopkin");
        AppOnMap::TearDown();
    }
    void damageArt(const Damage& d) {
        const auto built = shelltest::fs::path(KV_TEST_GEN_DIR) / "art";
        const auto art = root / "app" / "art";
        shelltest::fs::remove(art);  // the fixture's link to the whole built folder
        shelltest::fs::create_directories(art);
        for (auto& f : shelltest::fs::directory_iterator(built)) {
            const auto target = art / f.path().filename();
            if (f.path().stem() != d.module) {
                shelltest::fs::create_symlink(f.path(), target);
                continue;
            }
            const std::string whole = slurp(f.path());
            if (d.how == 0) shelltest::spit(target, whole.substr(0, whole.size() / 2));
            if (d.how == 1) shelltest::spit(target, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "garbage");
            if (d.how == 3) shelltest::spit(target, "");
        }
    }
    std::vector<std::string> seenTips;
};

const Damage kDamages[] = {
    {"game_truncated", "oraku", 0}, {"game_garbage", "oraku", 1},       {"game_missing", "oraku", 2},
    {"game_empty", "oraku", 3},     {"gamebase_truncated", "gamebase", 0}, {"gamebase_garbage", "gamebase", 1},
    {"gamebase_missing", "gamebase", 2}, {"gamebase_empty", "gamebase", 3},
};

class BrokenArtCase : public BrokenArt, public testing::WithParamInterface<int> {};

}  // namespace

TEST_P(BrokenArtCase, TheBuildingGivesTheTipAndTheMapStays) {
    const Damage& d = kDamages[GetParam()];
    damageArt(d);
    startApp(1024, 768);
    LoadGameManager::registerGame("Zav_bopkin", [] { return std::make_shared<tiny::Zav_tiny>(); });
    MyEventDispatcher::I().addEventListener(MyEvent::SHOW_EFFECT, [this](MyEvent& e) {
        if (auto* vo = std::any_cast<ShowEffectEventVO>(&e.data))
            if (auto* t = std::any_cast<std::string>(&vo->data)) seenTips.push_back(*t);
    });
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    // Building 1's game needs the damaged module: the robot walks there, and that is all.
    tap(*map->skinChild("c1"));
    ASSERT_TRUE(stepUntil([&] { return !seenTips.empty(); }, 24 * 20));
    EXPECT_EQ(seenTips.back(), "加载游戏失败");
    EXPECT_TRUE(loggedPrefix("launcher: Zav_oraku not started: the art module " + std::string(d.module)));
    runtime->runFrames(24);
    ASSERT_TRUE(current());
    EXPECT_EQ(current(), map);
    EXPECT_FALSE(host());
    EXPECT_FALSE(map->robot->walking());
    EXPECT_TRUE(map->robot->curIndex().equal(UIMap1::layout(AppVO::IOS_TYPE).buildings[0]));

    // The map still answers: building 3 opens its game when only building 1's art is damaged, and
    // gives the same tip when the framework's art is.
    tap(*map->skinChild("c3"));
    EXPECT_TRUE(map->robot->walking());
    if (std::string(d.module) == "gamebase") {
        ASSERT_TRUE(stepUntil([&] { return seenTips.size() == 2; }, 24 * 20));
        EXPECT_EQ(seenTips.back(), "加载游戏失败");
        EXPECT_EQ(current(), map);
        EXPECT_TRUE(map->robot->curIndex().equal(UIMap1::layout(AppVO::IOS_TYPE).buildings[2]));
    } else {
        ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 20));
        EXPECT_EQ(seenTips.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, BrokenArtCase, testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const testing::TestParamInfo<int>& i) { return std::string(kDamages[i.param].name); });

namespace {
class QuitTip : public AppOnMap, public testing::WithParamInterface<int> {};
}  // namespace

// The back key inside a game's exit box: its "press again to quit" tip leaves the box's question
// and buttons readable on every design size.
TEST_P(QuitTip, TheBackKeysTipStaysClearOfTheExitBox) {
    const Screen& sc = kScreens[GetParam()];
    startApp(sc.w, sc.h);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    tap(*map->skinChild("c1"));
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 20));
    runtime->runFrames(24);
    auto back = inGame("back_btn");
    ASSERT_TRUE(back);
    tap(*back);
    runtime->runFrames(2);
    auto box = inGame("BoxExit");
    ASSERT_TRUE(box && inGame("yes_btn"));
    runtime->stage().keyDown(rt::KeyboardEvent::BACK);
    runtime->stage().keyUp(rt::KeyboardEvent::BACK);
    auto tip = runtime->stage().findByName("EffectTips");  // effects are named after their class
    ASSERT_TRUE(tip);
    const rt::Rect t = tip->getBounds(nullptr), b = box->getBounds(nullptr);
    EXPECT_GE(t.y, b.y + b.height) << "tip " << t.y << ".." << t.y + t.height << ", box " << b.y << ".." << b.y + b.height;
    EXPECT_LE(t.y + t.height, static_cast<float>(sc.h)) << "and it is on the screen";
}

INSTANTIATE_TEST_SUITE_P(Designs, QuitTip, testing::Values(0, 1, 2), [](const testing::TestParamInfo<int>& i) {
    return std::to_string(kScreens[i.param].w) + "x" + std::to_string(kScreens[i.param].h);
});
