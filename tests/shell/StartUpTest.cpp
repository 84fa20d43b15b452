// The start-up chain on the virtual clock: configuration, 1000 ms to the first start, the start
// movie, save file and game list, 3000 ms (none in debug mode), services, the map request.
#include "ShellFixture.h"

#include "rank/manager/RankManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Clip.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/game/utils/Process.h"
#include "shell/kest/myTools/DebugText.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/manager/SaveLoadManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/vo/GameVO.h"
#include "shell/vo/SaveRecordVO.h"
#include "spread/SpreadManager.h"

using namespace shell;
using namespace shelltest;

namespace {

// Stands in for the map screen: a screen class bound under the map's name.
class FakeMap : public UISubLevel {
public:
    // An empty container takes the place of the artwork, so the tests need no real map.
    FakeMap() : UISubLevel(std::make_shared<rt::Container>()) {}
    std::string className() const override { return "UIMap1"; }
    bool isMapScreen() const override { return true; }
};

// Tests write their files or parameters first, then call start() and move the virtual clock to the
// step they want to see.
class StartUp : public ShellFixture {
protected:
    std::shared_ptr<Kelvanto_Android> app;

    // The screen binding outlives the singletons, so it is removed by hand. The app must leave the
    // stage and be released before the base class destroys the runtime that owns the stage.
    void TearDown() override {
        LoadUIManager::unbind("UIMap1");
        if (app) app->removeFromParent();
        app.reset();
        ShellFixture::TearDown();
    }
    // The runtime has to exist before the app object is made. Adding the app to the stage sets the
    // chain going, but its steps only happen while frames run.
    void start(int w = 1024, int h = 768, const std::string& device = "android-tablet", std::string install = "") {
        boot(w, h, device, std::move(install));
        app = std::make_shared<Kelvanto_Android>();
        runtime->stage().addChild(app);
    }
    std::shared_ptr<UISubLevel> current() { return WindowManager::I().currentUI(); }
};

}  // namespace

TEST_F(StartUp, NormalRunShowsTheMovieWaitsAndEndsWithTheMapRequest) {
    // With no screen bound, the request ends in a log line, which the test uses as proof that it
    // was made and when.
    LoadUIManager::unbind("UIMap1");  // the request itself is what this test watches
    start();
    // The configuration is loaded during these frames, and the layers are built after it.
    runtime->runFrames(2);
    ASSERT_EQ(app->state(), Kelvanto_Android::Stage::LayersBuilt);
    // Layer stack, bottom to top.
    ASSERT_EQ(app->gameLayer->numChildren(), 5);
    EXPECT_EQ(app->gameLayer->getChildAt(0), app->uiLayer);
    EXPECT_EQ(app->gameLayer->getChildAt(4), app->effectLayer);
    // This layer lies above all the others, so it has to let clicks through to the screens below.
    EXPECT_FALSE(app->effectLayer->mouseEnabled);
    EXPECT_FALSE(app->effectLayer->mouseChildren);
    EXPECT_FALSE(app->debugLayer);
    EXPECT_EQ(app->uiLayer->numChildren(), 0);

    // 990 and 1050 lie just before and just after the 1000 ms delay of the first start.
    runUntil(990);
    EXPECT_EQ(app->uiLayer->numChildren(), 0) << "no movie before the landscape switch";
    runUntil(1050);
    ASSERT_EQ(app->uiLayer->numChildren(), 1);
    auto movie = app->uiLayer->getChildAt(0);
    EXPECT_EQ(movie->name, "AppStartMovie");
    auto clip = std::dynamic_pointer_cast<rt::Clip>(app->uiLayer->findByName("AppStartMovie")->self());
    EXPECT_TRUE(runtime->device().fullScreen());

    // The save file and the game list arrive between frames.
    for (int i = 0; i < 5 && app->state() != Kelvanto_Android::Stage::Loaded; ++i) runtime->step();
    // The loop above is limited to five steps, so a chain that hangs fails here instead of running
    // forever.
    ASSERT_EQ(app->state(), Kelvanto_Android::Stage::Loaded);
    EXPECT_TRUE(Process::I().running);
    // The fixture's list has three games, but game 9 is of type 2 and is filtered out.
    ASSERT_EQ(GameVO::I().playList[1].size(), 2u);
    EXPECT_EQ(*GameVO::I().appName, "测试乐园");
    // The 3000 ms wait counts from the moment the files are loaded, not from the start, so the
    // next two checks are measured from here.
    const double loadedAt = runtime->clock().now();

    runUntil(loadedAt + 2950);
    EXPECT_EQ(app->uiLayer->numChildren(), 1) << "the movie stays during the wait";
    EXPECT_FALSE(logged("没有绑定界面：UIMap1"));
    runUntil(loadedAt + 3050);
    EXPECT_EQ(app->state(), Kelvanto_Android::Stage::ServicesReady);
    EXPECT_EQ(app->uiLayer->numChildren(), 0) << "movie gone";
    EXPECT_TRUE(logged("没有绑定界面：UIMap1"));
    // A request for an unbound screen must not leave the manager in the middle of a change.
    EXPECT_FALSE(WindowManager::I().isChanging);
    EXPECT_TRUE(WindowManager::I().list.empty());
    // Leaderboard on by default: one board per game of type 1; no promotion list by default.
    EXPECT_TRUE(rank::RankManager::I().hasInit());
    // Boards are keyed by game id, so the two games of the list give boards 1 and 3.
    EXPECT_EQ(rank::RankManager::I().boards().size(), 2u);
    EXPECT_EQ(rank::RankManager::I().boards().at(3).name, "打地鼠");
    EXPECT_FALSE(spread::SpreadManager::I().hasInit());
}

TEST_F(StartUp, TheMapIsTheFirstScreenWithoutPageSoundOrHistory) {
    // The binding must be in place before the chain asks for the map, because the request is made
    // once and is not repeated here.
    WindowManager::bindUI("UIMap1", [] { return std::make_shared<FakeMap>(); });
    start();
    // 1100 passes the first delay, three frames read the save file and the game list, and 3100
    // more pass the wait of 3000 ms.
    runUntil(1100);
    runtime->runFrames(3);
    runUntil(runtime->clock().now() + 3100);
    auto cur = current();
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->className(), "UIMap1");
    EXPECT_EQ(cur->name, "UIMap1");
    EXPECT_EQ(app->uiLayer->numChildren(), 1) << "the start movie is gone before the map";
    // The map replaces no earlier screen, so there is nothing to go back to, and no page change to
    // play a sound for.
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_EQ(soundPlays("sound_change_page"), 0);
}

TEST_F(StartUp, DebugModeSkipsTheMovieAndTheWaitAndPutsTheConsoleOnTop) {
    // Replaces the fixture's configuration before start(), as the flag is read in the first
    // frames.
    writeConfig("<config><debugMode value=\"1\"/></config>");
    WindowManager::bindUI("UIMap1", [] { return std::make_shared<FakeMap>(); });
    start();
    runtime->runFrames(2);
    ASSERT_TRUE(GameConst::DEBUG_MODE);
    ASSERT_TRUE(app->debugLayer);
    // The last child is drawn on top, so the console stays above the game's own layers.
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), app->debugLayer);
    EXPECT_FLOAT_EQ(app->debugLayer->scaleX, 1.5f);
    EXPECT_TRUE(DebugText::I().created());
    runUntil(1050);
    // The first start is past by now, so the movie was skipped and is not merely late.
    EXPECT_EQ(app->uiLayer->findByName("AppStartMovie"), nullptr);
    runtime->runFrames(3);
    // No 3000 ms wait: the map is there as soon as the files are read.
    ASSERT_TRUE(current());
    // The first start still takes its 1000 ms. With the 3000 ms wait the clock would already be
    // beyond 4000.
    EXPECT_LT(runtime->clock().now(), 1300);
    // The console became visible with its first line.
    EXPECT_TRUE(DebugText::I().field()->visible);
    EXPECT_FALSE(DebugText::I().lines().empty());
}

TEST_F(StartUp, RealEncryptedFilesOfTheBuild) {
    // Only the install folder is the build's own; storage and documents stay temporary, so no real
    // save is read or changed.
    start(1024, 768, "android-tablet", KV_TEST_GEN_DIR);
    runUntil(1100);
    runtime->runFrames(3);
    EXPECT_FALSE(GameConst::DEBUG_MODE);
    EXPECT_EQ(GameVO::I().playList[1].size(), 7u);
}

// Each screen size maps to a kind, a design size and one scale for both axes. The scale is the
// smaller of the two ratios, so the whole stage fits on the screen.
TEST_F(StartUp, DeviceKindAndUniformFitFromTheScreenSize) {
    // For 1280 x 800 the design size is 960 x 640. The ratios are 1280 / 960 = 1.33 and 800 / 640
    // = 1.25, so both scales are 1.25.
    struct Case {
        int w, h;
        unsigned kind, sw, sh;
        float sx, sy;
    } cases[] = {
        {2048, 1536, 1, 1024, 768, 2.0f, 2.0f},
        {1280, 800, 2, 960, 640, 1.25f, 1.25f},
        {1136, 640, 3, 1136, 640, 1.0f, 1.0f},
        {1920, 1080, 3, 1136, 640, 1080.0f / 640, 1080.0f / 640},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        start(c.w, c.h);
        runUntil(1100);
        EXPECT_EQ(AppVO::IOS_TYPE, c.kind);
        EXPECT_EQ(AppVO::STAGE_WIDTH, c.sw);
        EXPECT_EQ(AppVO::STAGE_HEIGHT, c.sh);
        EXPECT_NEAR(app->scaleX, c.sx, 1e-4);
        EXPECT_NEAR(app->scaleY, c.sy, 1e-4);
        // The same clean-up as TearDown, in the same order, since the next case starts another
        // runtime. AppVO has to be reset too, because kind and stage size are statics.
        app->removeFromParent();
        app.reset();
        core::Singletons::releaseAll();
        ObjectPool::clear();
        runtime.reset();
        GameConst::resetDefaults();
        AppVO::resetDefaults();
    }
}

// Three ways to lose the configuration: no file, a file that cannot be decrypted, and one that
// decrypts but does not parse. None of them may stop the start-up.
TEST_F(StartUp, BadOrMissingConfigurationLeavesDebugOff) {
    for (const char* bad : {"missing", "not base64 at all !", "xml"}) {
        SCOPED_TRACE(bad);
        fs::remove(root / "app" / "lib1" / "c.config");
        // writeConfig encrypts with the right key, so this text gets as far as the XML parser and
        // fails only there.
        if (std::string(bad) == "xml") writeConfig("this is not xml <<");
        else if (std::string(bad) != "missing") spit(root / "app" / "lib1" / "c.config", bad);
        start();
        runtime->runFrames(2);
        EXPECT_FALSE(GameConst::DEBUG_MODE);
        EXPECT_EQ(app->state(), Kelvanto_Android::Stage::LayersBuilt) << "start-up goes on";
        runUntil(1100);
        runtime->runFrames(3);
        // The configuration is optional: the chain still reaches the save file and the game list.
        EXPECT_EQ(app->state(), Kelvanto_Android::Stage::Loaded);
        app->removeFromParent();
        app.reset();
        core::Singletons::releaseAll();
        ObjectPool::clear();
        runtime.reset();
        GameConst::resetDefaults();
    }
}

TEST_F(StartUp, UndecodableGameListStopsWithTheMessageToo) {
    // The other key has a valid length of 24 characters, so it is the content that fails to decode
    // and not the key that is rejected.
    spit(root / "app" / "lib1" / "data" / "data.word", *rt::Cipher::encrypt(rt::Cipher::Algo::AES, kGameList,
                                                                         "another_key_of_24_chars!"));
    start();
    runUntil(1100);
    runtime->runFrames(3);
    EXPECT_EQ(app->state(), Kelvanto_Android::Stage::ListFailed);
    EXPECT_TRUE(app->uiLayer->findByName("LoadFailScreen"));
    EXPECT_TRUE(GameVO::I().playList.empty());
}

// Unlike the configuration, the game list is required: without it the chain ends in ListFailed and
// never reaches the services.
TEST_F(StartUp, MissingGameListStopsWithAFullScreenMessageNamingTheFile) {
    fs::remove(root / "app" / "lib1" / "data" / "data.word");
    start();
    runUntil(1100);
    runtime->runFrames(3);
    EXPECT_EQ(app->state(), Kelvanto_Android::Stage::ListFailed);
    auto screen = app->uiLayer->findByName("LoadFailScreen");
    ASSERT_TRUE(screen);
    auto text = std::dynamic_pointer_cast<rt::TextField>(app->uiLayer->findByName("message_txt"));
    ASSERT_TRUE(text);
    // The message gives the path relative to the install folder, which tells the user what is
    // missing.
    EXPECT_NE(text->text().find("lib1/data/data.word"), std::string::npos);
    EXPECT_EQ(app->uiLayer->findByName("AppStartMovie"), nullptr);
    // 4000 ms is longer than the normal wait of 3000, so a chain that was still running would have
    // asked for the map by now.
    runUntil(runtime->clock().now() + 4000);
    EXPECT_FALSE(logged("没有绑定界面：UIMap1")) << "the chain stopped";
}

// The main file wins when it can be read; otherwise the fallback is used, whether the main file is
// missing or damaged. With neither, the start-up goes on with nothing stored.
TEST_F(StartUp, SaveFilesMainDamagedFallbackAndNone) {
    SaveRecordVO fallback;
    fallback.gameData = {"1_3_a_b"};
    fallback.version = "v7";
    SaveRecordVO main;
    // The two records hold different games, 5 and 3, so the id that turns up shows which file was
    // used.
    main.gameData = {"1_5_main"};
    struct Case {
        const char* name;
        std::string mainText;  // "" = no file
        std::string fallbackText;
        std::string expectText;  // text of the expected game, "" = nothing stored
        int expectId;
    } cases[] = {
        {"main", main.encode(), fallback.encode(), "main", 5},
        {"damaged main, fallback", "%%%", fallback.encode(), "a_b", 3},
        {"not json main, fallback", rt::Base64::encode("{oops"), fallback.encode(), "a_b", 3},
        {"no main, fallback", "", fallback.encode(), "a_b", 3},
        {"nothing", "", "", "", 0},
        {"both damaged", "%%%", rt::Base64::encode("[1]"), "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied, so that no save written in an earlier case can answer for this
        // one.
        fs::remove_all(root / "documents");
        fs::remove_all(root / "storage");
        fs::create_directories(root / "documents");
        fs::create_directories(root / "storage");
        if (!c.mainText.empty()) spit(root / "documents" / "xxgame" / "zav1" / "v1.sav", c.mainText);
        if (!c.fallbackText.empty()) spit(root / "storage" / "kelvanto.txt", c.fallbackText);
        start();
        runUntil(1100);
        // One frame more than in the other tests, as the fallback is read only after the main file
        // has failed.
        runtime->runFrames(4);
        ASSERT_EQ(app->state(), Kelvanto_Android::Stage::Loaded) << "start-up goes on in every case";
        auto& dict = SaveLoadGameManager::I().dict;
        if (c.expectText.empty()) {
            // No dictionary and an empty one both mean that nothing is stored.
            EXPECT_TRUE(!dict || dict->empty());
        } else {
            ASSERT_TRUE(dict);
            EXPECT_EQ((*dict)[1][c.expectId], c.expectText);
        }
        if (std::string(c.name) == "no main, fallback") {
            // The next write holds the fallback's texts, in the main file.
            SaveLoadGameManager::I().save(1, 6, "new");
            auto back = SaveRecordVO::decode(slurp(root / "documents" / "xxgame" / "zav1" / "v1.sav"));
            ASSERT_TRUE(back);
            // The fallback's text is carried over next to the new one, so the main file is
            // complete from its first write on.
            EXPECT_EQ(back->gameData, (std::vector<std::string>{"1_3_a_b", "1_6_new"}));
            EXPECT_EQ(back->version, "v7");
            EXPECT_EQ(slurp(root / "storage" / "kelvanto.txt"), c.fallbackText) << "the fallback is never written";
        }
        app->removeFromParent();
        app.reset();
        core::Singletons::releaseAll();
        ObjectPool::clear();
        runtime.reset();
        GameConst::resetDefaults();
    }
}

TEST_F(StartUp, WithoutOrientationSupportTheEntryRunsTheFirstStartItself) {
    start(1024, 768, "pc");
    // The case depends on this profile: with orientation support the first start would come from
    // the landscape switch instead.
    ASSERT_FALSE(runtime->device().profile().supportsOrientationChange);
    runUntil(990);
    EXPECT_EQ(app->state(), Kelvanto_Android::Stage::LayersBuilt);
    runUntil(1100);
    // The chain may already be further on by 1100 ms, so the check is "at least this stage". It
    // relies on the stages being declared in the order they are reached.
    EXPECT_GE(static_cast<int>(app->state()), static_cast<int>(Kelvanto_Android::Stage::ScreenSetUp));
    EXPECT_FALSE(AppVO::ANDROID) << "no key manager either";
}

TEST_F(StartUp, WithoutTheLeaderboardNoBoardAndWithAPromotionListThePromotionStarts) {
    // These values are set before start(), which does not release the singletons, so they are
    // still there when the services are set up at the end of the chain.
    auto& params = remote::RemoteParamsManager::I();
    params.useRank = false;
    params.spread = "7||乐园||http://example.org/a.png||http://example.org";
    params.spreadCountPerDay = 3;
    start();
    runUntil(1100);
    runtime->runFrames(3);
    runUntil(runtime->clock().now() + 3100);
    ASSERT_EQ(app->state(), Kelvanto_Android::Stage::ServicesReady);
    EXPECT_FALSE(rank::RankManager::I().hasInit());
    EXPECT_TRUE(rank::RankManager::I().boards().empty());
    ASSERT_TRUE(spread::SpreadManager::I().hasInit());
    // The list is handed over unchanged, and the daily count goes with it.
    EXPECT_EQ(spread::SpreadManager::I().dataStr, params.spread);
    EXPECT_EQ(spread::SpreadManager::I().totolCount, 3);
}
