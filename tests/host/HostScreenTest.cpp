// The launcher and the host screen with a stand-in game: what a launch clears and starts, where the
// game goes on each design, the game's requests, the end of a game and the share panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <regex>
#include <utility>

#include "HostFixture.h"
#include "runtime/backend/HeadlessBackend.h"
#include "contract/ReadDataEventVO.h"
#include "contract/SaveDataEventVO.h"
#include "shell/vo/GameLaunchVO.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/FileStore.h"
#include "runtime/ImageCodec.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/display/ui/share/UIShare.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/BoxManager.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/manager/ShareManager.h"
#include "shell/manager/VolumeManager.h"
#include "shell/mobileTool/share/NativeShare.h"
#include "shell/mobileTool/share/ShareSheet.h"

using namespace shell;
using namespace hosttest;
using shelltest::slurp;
using contract::ZavGameEvent;

namespace {

// Adds nothing to the shared fixture but a suite name. Each test calls start() itself, because
// some need a design size other than the default 1024 x 768 or must prepare folders before the
// shell runs.
class HostScreen : public HostFixture {};

// One design size with the placement expected for a 1024 x 768 game on it. The mask size is given
// in screen units, after scaling: at 0.83333 the game's 1024 units become 853.33.
struct FitCase {
    double W, H;
    bool fixGame;
    float x, y, sx, sy, mw, mh;
};

}  // namespace

TEST(HostFit, KeepsProportionsWhateverTheFlag) {
    // The expected numbers follow from one scale, the smaller of the two ratios, and equal
    // margins. For 960 x 640 the ratios are 0.9375 and 0.83333; 0.83333 wins, the game is 853.33
    // wide, and (960 - 853.33) / 2 gives x = 53.33. For 1024 x 1024 the width limits the scale to
    // 1, so the spare height is split into (1024 - 768) / 2 = 128 above and below.
    const FitCase cases[] = {
        {1024, 768, true, 0, 0, 1, 1, 1024, 768},
        {1024, 768, false, 0, 0, 1, 1, 1024, 768},
        {960, 640, true, 53.333f, 0, 0.83333f, 0.83333f, 853.33f, 640},
        {960, 640, false, 53.333f, 0, 0.83333f, 0.83333f, 853.33f, 640},
        {1136, 640, true, 141.333f, 0, 0.83333f, 0.83333f, 853.33f, 640},
        {1136, 640, false, 141.333f, 0, 0.83333f, 0.83333f, 853.33f, 640},
        // A design taller than the game: bands above and below instead.
        {1024, 1024, true, 0, 128, 1, 1, 1024, 768},
        {1024, 1024, false, 0, 128, 1, 1, 1024, 768},
    };
    for (const auto& c : cases) {
        const auto f = UIGame::fit(1024, 768, c.W, c.H, c.fixGame);
        // Both flag values share the same expected numbers, so the trace has to name the flag as
        // well as the size to tell which case failed.
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + (c.fixGame ? " fix" : " no fix"));
        EXPECT_NEAR(f.x, c.x, 0.01);
        EXPECT_NEAR(f.y, c.y, 0.01);
        EXPECT_NEAR(f.scaleX, c.sx, 0.0001);
        EXPECT_NEAR(f.scaleY, c.sy, 0.0001);
        EXPECT_NEAR(f.maskWidth, c.mw, 0.01);
        EXPECT_NEAR(f.maskHeight, c.mh, 0.01);
    }
}

TEST_F(HostScreen, NoGameForTheEntryTipsAndTheMapStays) {
    start();
    // This must follow start(), which registers the factory; removing it first would have no
    // effect on the launch below.
    LoadGameManager::unregisterGame("Zav_oraku");
    GameVO::I().playList[2][1] = PlayVO{2, 1, "别的", 0, "g9/"};
    const PlayVO noTableEntry{2, 1, "别的", 0, "g9/"};
    const PlayVO notBuilt{1, 3, "打地鼠", 1, "g3/"};
    const PlayVO registeredGone{1, 1, "翻牌", 0, "g1/"};
    // The cast gives the null entry the same type as the addresses beside it; a bare nullptr would
    // stop the list's element type from being deduced.
    for (const PlayVO* p : {static_cast<const PlayVO*>(nullptr), &noTableEntry, &notBuilt, &registeredGone}) {
        // Cleared per entry, so that the comparison below proves exactly one tip for this refusal
        // and not a sum over the loop.
        tips.clear();
        EXPECT_FALSE(LoadGameManager::I().loadGame(p));
        EXPECT_EQ(tips, std::vector<std::string>{"加载游戏失败"});
        ASSERT_TRUE(current());
        EXPECT_EQ(current()->className(), "UIMap1");
        EXPECT_TRUE(WindowManager::I().list.empty());
    }
    // The counter is raised inside the factory that start() registers, so zero shows that no
    // refused launch got as far as building a game.
    EXPECT_EQ(gamesBuilt, 0);
}

TEST_F(HostScreen, LaunchClearsTheCachesAndStartsTheGameInItsContainer) {
    start();
    runtime->sound();
    VolumeManager::I().play("bg1", -1);
    ASSERT_TRUE(VolumeManager::I().isPlaying("bg1"));
    // One spare is planted in each cache under a name that nothing else here uses. A count of zero
    // after the launch can then only come from the caches being emptied.
    WindowManager::I().oc.disposeObject(std::make_shared<FakeMap>(), "Spare");
    BoxManager::I().oc.disposeObject(std::make_shared<FakeMap>(), "SpareBox");
    // A value that differs from the building launched, so that finding 1 later proves the launch
    // wrote it.
    GameVO::I().lastGameID = 7;

    ASSERT_TRUE(launch(1));
    EXPECT_EQ(WindowManager::I().oc.spare("Spare"), 0u);
    EXPECT_EQ(BoxManager::I().oc.spare("SpareBox"), 0u);
    auto h = host();
    ASSERT_TRUE(h);
    EXPECT_EQ(WindowManager::I().list, std::vector<std::string>{"UIMap1"});
    // This also fixes the order of the steps: the caches are emptied first and the map is put away
    // afterwards. Emptying them after the screen change would leave 0 here.
    EXPECT_EQ(WindowManager::I().oc.spare("UIMap1"), 1u) << "the map waits in the cache";
    EXPECT_FALSE(VolumeManager::I().isPlaying("bg1"));
    ASSERT_TRUE(lastGame);
    EXPECT_EQ(lastGame->inits, 1);
    // The fake notes inside init() whether its root had a parent at that moment; checking the
    // parent after the launch could not show which came first.
    EXPECT_TRUE(lastGame->parentAtInit) << "the root is on the display before init";
    // The folder comes from the play list entry that start() stores for type 1, id 1.
    EXPECT_EQ(lastGame->jobPath, "g1/");
    EXPECT_EQ(lastGame->quePath, GameConst::DIR_QUE());
    EXPECT_TRUE(lastGame->dataEmpty);
    EXPECT_EQ(GameVO::I().lastGameID, 1);
    EXPECT_EQ(GameVO::I().lastGameType, 1);
    EXPECT_EQ(lastGame->root->parent(), h->containerGame.get());
    // The last child is drawn on top, so this keeps the game above the background and the skin.
    EXPECT_EQ(h->getChildAt(h->numChildren() - 1), h->containerGame);
    ASSERT_TRUE(h->gameBg);
    // The screen and a pixel beyond each edge; outlines overhang by a pixel or two more.
    EXPECT_NEAR(h->gameBg->getBounds(h.get()).width, 1026, 6);
    EXPECT_NEAR(h->gameBg->getBounds(h.get()).height, 770, 6);
    // The mask sits right above the skin and is never drawn.
    ASSERT_TRUE(h->mask_mc);
    // The index is taken relative to the skin, so children placed further up do not disturb the
    // check.
    EXPECT_EQ(h->getChildIndex(h->mask_mc.get()), h->getChildIndex(h->content.get()) + 1);
    EXPECT_FALSE(h->mask_mc->visible);
}

TEST_F(HostScreen, TheBackgroundCoversEveryDesignWithOneScale) {
    start();
    for (auto [w, h] : {std::pair{1024u, 768u}, {960u, 640u}, {1136u, 640u}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the screen is built, since the background is checked straight
        // after construction with no launch or layout call in between. The screen is created
        // directly, so the window manager's current screen remains the map.
        AppVO::STAGE_WIDTH = w;
        AppVO::STAGE_HEIGHT = h;
        auto screen = std::make_shared<UIGame>();
        ASSERT_TRUE(screen->gameBg);
        // Unequal scales could also cover the design, but would distort the picture; covering with
        // one scale means overhanging on one axis instead.
        EXPECT_FLOAT_EQ(screen->gameBg->scaleX, screen->gameBg->scaleY);
        const rt::Rect b = screen->gameBg->getBounds(screen.get());
        EXPECT_LE(b.x, 0.01f);
        EXPECT_LE(b.y, 0.01f);
        EXPECT_GE(b.right(), float(w) - 0.01f);
        EXPECT_GE(b.bottom(), float(h) - 0.01f);
        // Equal overhang on both sides makes the left and right edges add up to the width. A
        // background from -88 to 1224 on a 1136 design gives -88 + 1224 = 1136, while one shifted
        // by 10 would give 1156.
        EXPECT_NEAR(b.x + b.right(), float(w), 1.f) << "centred";
    }
}

TEST_F(HostScreen, StoredTextAndTips) {
    start();
    ASSERT_TRUE(launch(1));
    // Optional text keeps "nothing stored" apart from a stored empty string; the vector also shows
    // how many times the callback ran.
    std::vector<std::optional<std::string>> read;
    ZavGameEvent::ReadCallback onRead = [&](std::optional<std::string> t) { read.push_back(t); };
    lastGame->send(ZavGameEvent::READ_DATA, contract::ReadDataEventVO{{}, onRead}.wrap());
    // No frame is run between the request and this check, so the host has to answer while the
    // event is still being dispatched. The save below is held to the same rule.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0]) << "nothing stored yet: none";

    int saved = 0;
    ZavGameEvent::SaveCallback onSave = [&] { ++saved; };
    lastGame->send(ZavGameEvent::SAVE_DATA, contract::SaveDataEventVO{{}, "level=3", onSave}.wrap());
    EXPECT_EQ(saved, 1);
    // Both keys are 1 for this game, its type and its id alike, so this line does not tell which
    // of the two is the outer key.
    EXPECT_EQ(SaveLoadGameManager::I().dict->at(1).at(1), "level=3");
    lastGame->send(ZavGameEvent::READ_DATA, contract::ReadDataEventVO{{}, onRead}.wrap());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1], std::optional<std::string>("level=3"));

    lastGame->send(ZavGameEvent::SHOW_TIPS, hosttest::tip("再试一次"));
    // The list has not been cleared since start(), so equality also shows that the launch, the two
    // reads and the save gave no tips of their own.
    EXPECT_EQ(tips, std::vector<std::string>{"再试一次"});
    // Pause and resume change nothing here.
    lastGame->send(ZavGameEvent::PAUSE_GAME);
    lastGame->send(ZavGameEvent::RESUME_GAME);
    EXPECT_EQ(host()->className(), "UIGame");
    // The pair of events must not be taken for an exit: the host is still the current screen and
    // the game has not been told to end.
    EXPECT_EQ(lastGame->destroys, 0);
}

TEST_F(HostScreen, GameEndShowsThePanelAfter100msAndAsksForAnAdAfterTheDelay) {
    start();
    ASSERT_TRUE(launch(1));
    auto h = host();
    auto& ads = remote::AdvertisementManager::I();
    // The counter lives in a singleton, so the test compares against its value at this point
    // instead of assuming zero.
    const int adsBefore = ads.interstitialRequests;
    remote::RemoteParamsManager::I().showAdPerWhenFinGame = 40;
    const double t0 = runtime->clock().now();
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(20));
    EXPECT_TRUE(logged("广告延迟：1000毫秒"));
    // The panel must not appear during the event itself; it waits for the clock.
    EXPECT_FALSE(h->uiShare);
    // Steps one frame at a time and demands that every frame still without a panel lies before 100
    // ms. The limit of 10 keeps a panel that fails to appear from looping forever.
    for (int n = 0; n < 10 && !h->uiShare; ++n) {
        runtime->step();
        if (!h->uiShare) {
            EXPECT_LT(runtime->clock().now() - t0, 100);
        }
    }
    ASSERT_TRUE(h->uiShare);
    EXPECT_GE(runtime->clock().now() - t0, 100);
    // Together with the lower bound this pins the panel to the first frame at or past 100 ms. With
    // frames of 40 ms, for example, those at 40 and 80 pass without it and the one at 120 shows
    // it.
    EXPECT_LT(runtime->clock().now() - t0, 100 + rt::Runtime::FRAME_MS);
    EXPECT_EQ(h->getChildAt(h->numChildren() - 1), h->uiShare) << "the panel is on top";
    EXPECT_EQ(h->uiShare->score(), 20);
    ASSERT_TRUE(h->uiShare->picture());
    EXPECT_EQ(h->uiShare->picture()->width(), 1024);
    EXPECT_EQ(h->uiShare->picture()->height(), 768);

    // The count is checked before the step, so the step that carries the clock past the delay is
    // not held to the old count. Stopping at 999 and then running two frames allows for a deadline
    // that falls between frames.
    while (runtime->clock().now() < t0 + 999) {
        EXPECT_EQ(ads.interstitialRequests, adsBefore);
        runtime->step();
    }
    runtime->runFrames(2);
    EXPECT_EQ(ads.interstitialRequests, adsBefore + 1);
    // The percentage set before the game ended is handed on with the request.
    EXPECT_EQ(ads.lastInterstitialPro, 40);

    // The next press anywhere ends the reaction-time measurement; later presses add nothing.
    const auto samples = remote::DelayClickManager::I().data.size();
    tapAt(5, 5);
    // The comparison is relative to the samples already there, because taps or earlier
    // measurements may have left some in the singleton.
    EXPECT_EQ(remote::DelayClickManager::I().data.size(), samples + 1);
    tapAt(5, 5);
    EXPECT_EQ(remote::DelayClickManager::I().data.size(), samples + 1);
}

TEST_F(HostScreen, ASecondEndReplacesThePanelAndHideRemovesIt) {
    start();
    ASSERT_TRUE(launch(1));
    auto h = host();
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(0));
    // Four frames are enough to pass the 100 ms after which the panel is shown; the other tests
    // here that need a panel wait in the same way.
    runtime->runFrames(4);
    ASSERT_TRUE(h->uiShare);
    auto firstPicture = h->uiShare->picture();
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(-1));
    runtime->runFrames(4);
    ASSERT_TRUE(h->uiShare);
    EXPECT_EQ(h->uiShare->score(), -1);
    // This compares which picture object the panel holds, not its pixels: two shots of an
    // unchanged game could look alike and still have to be separate pictures.
    EXPECT_NE(h->uiShare->picture(), firstPicture);
    int panels = 0;
    // The host's uiShare refers to one panel at most, so a forgotten earlier one would go
    // unnoticed there. Counting the children finds it.
    for (auto& c : h->children()) panels += std::dynamic_pointer_cast<UIShare>(c) != nullptr;
    EXPECT_EQ(panels, 1);
    lastGame->send(ZavGameEvent::HIDE_SHARE_BUTTON);
    EXPECT_FALSE(h->uiShare);
    // Two game ends followed by one hide leave one spare panel in the pool, not two.
    EXPECT_EQ(ObjectPool::spare<UIShare>(), 1u);
}

TEST_F(HostScreen, ShareTexts) {
    start();
    // No game is launched: the text needs just the current building, whose name comes from the
    // play list entry for id 3.
    GameVO::I().curGameID = 3;
    struct Case {
        int score;
        std::string url, text;
    };
    // A score of 0 is a real score and is named in the text, while -1 selects the sentence about
    // winning. The word "null" as link means that none is set, so nothing is appended; another
    // link follows after a space in both kinds of sentence.
    const Case cases[] = {
        {20, "null", "嘿嘿，我在《Kelvanto-打地鼠》中获得20分，谁比我厉害呢？"},
        {0, "null", "嘿嘿，我在《Kelvanto-打地鼠》中获得0分，谁比我厉害呢？"},
        {-1, "null", "嘿嘿，我在《Kelvanto-打地鼠》中获得了胜利，无人能及！"},
        {-1, "https://example.org/dev", "嘿嘿，我在《Kelvanto-打地鼠》中获得了胜利，无人能及！ https://example.org/dev"},
        {7, "https://example.org/dev", "嘿嘿，我在《Kelvanto-打地鼠》中获得7分，谁比我厉害呢？ https://example.org/dev"},
    };
    for (const auto& c : cases) {
        remote::RemoteParamsManager::I().itunesDeveloperUrl = c.url;
        EXPECT_EQ(ShareManager::shareText(c.score), c.text);
    }
}

TEST_F(HostScreen, TappingShareWritesOneJpegAndOpensTheSheet) {
    start(960, 640);
    ASSERT_TRUE(launch(1));
    auto h = host();
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(30));
    runtime->runFrames(4);
    ASSERT_TRUE(h->uiShare && h->uiShare->share_btn);
    // 30 px in from the right and bottom edges of the design area.
    EXPECT_FLOAT_EQ(h->uiShare->share_btn->content->x, 930);
    // The button's position follows the design size, here 960 - 30 = 930 and 640 - 30 = 610, so a
    // design other than the default shows that it is not fixed for 1024 x 768.
    EXPECT_FLOAT_EQ(h->uiShare->share_btn->content->y, 610);
    auto picture = h->uiShare->picture();
    tap(*h->uiShare->share_btn->content);

    auto files = jpegs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(img\d{13}\.jpg)")));
    // The file is compared byte for byte with a fresh encoding of the picture in memory, which
    // relies on the encoder giving the same bytes for the same pixels and quality.
    EXPECT_EQ(slurp(files[0]), *rt::ImageCodec::encodeJpeg(*picture, 70)) << "the picture at quality 70";
    auto& native = NativeShare::I();
    ASSERT_EQ(native.history().size(), 1u);
    EXPECT_EQ(native.history()[0].file, files[0].string());
    EXPECT_EQ(native.history()[0].title, "Kelvanto");
    EXPECT_EQ(native.history()[0].text, "嘿嘿，我在《Kelvanto-翻牌》中获得30分，谁比我厉害呢？");
    // Kept in a local because native.sheet() is empty once the sheet is closed, and the closed
    // sheet is still asked for its parent below.
    auto sheet = native.sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parent(), &runtime->stage());
    ASSERT_TRUE(sheet->text_txt && sheet->title_txt && sheet->picture);
    EXPECT_EQ(sheet->text_txt->text(), native.history()[0].text);
    // The sheet holds the picture at its full width; fitting it to the frame must not shrink the
    // bitmap itself.
    EXPECT_EQ(sheet->picture->bitmapData->width(), 960);

    // Closing the sheet, then sharing the same panel again: the same file again.
    ASSERT_TRUE(sheet->close_btn);
    tap(*sheet->close_btn->content);
    EXPECT_FALSE(native.sheet());
    EXPECT_FALSE(sheet->parent());
    tap(*h->uiShare->share_btn->content);
    EXPECT_EQ(jpegs().size(), 1u);
    ASSERT_EQ(native.history().size(), 2u);
    EXPECT_EQ(native.history()[1].file, files[0].string());

    // A new end brings a new picture and a new file.
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(31));
    runtime->runFrames(4);
    // The second share left its sheet open on the stage. It is closed before the next tap, which
    // must reach the share button beneath.
    NativeShare::I().closeSheet();
    tap(*h->uiShare->share_btn->content);
    EXPECT_EQ(jpegs().size(), 2u);
}

// HOME and XDG_CONFIG_HOME point into the test's folder while it runs.
class PcShare : public HostScreen {
protected:
    // An empty optional records that the variable was not set, which differs from being set to an
    // empty string and is restored differently.
    std::optional<std::string> home_, config_;
    void SetUp() override {
        HostScreen::SetUp();
        // The values are copied into strings before the environment is changed, since the pointer
        // from getenv may no longer hold the old value after setenv.
        for (auto [name, keep] : {std::pair{"HOME", &home_}, std::pair{"XDG_CONFIG_HOME", &config_}})
            if (const char* v = std::getenv(name)) *keep = v;
        setenv("HOME", (root / "home").c_str(), 1);
        // With this variable unset, the configuration folder falls back to .config under HOME,
        // which is where the tests write user-dirs.dirs. A value from the machine running the
        // tests would lead the lookup away from it.
        unsetenv("XDG_CONFIG_HOME");
        shelltest::fs::create_directories(root / "home");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so leaving it changed would affect tests
        // that run later. A variable that did not exist is removed again instead of being set to
        // empty.
        for (auto [name, keep] : {std::pair{"HOME", &home_}, std::pair{"XDG_CONFIG_HOME", &config_}})
            if (*keep) setenv(name, (*keep)->c_str(), 1);
            else unsetenv(name);
        HostScreen::TearDown();
    }
    std::vector<shelltest::fs::path> jpegsIn(const shelltest::fs::path& d) const {
        std::vector<shelltest::fs::path> out;
        // Iterating over a folder that does not exist would throw; the check turns that case into
        // an empty list, so the test fails on its count instead.
        if (shelltest::fs::is_directory(d))
            for (auto& f : shelltest::fs::directory_iterator(d))
                if (f.path().extension() == ".jpg") out.push_back(f.path());
        return out;
    }
};

// One desktop configuration and the place where the picture must end up. The text may contain
// @ROOT@, which the test replaces with its own folder before writing the file.
struct UserDirsCase {
    const char* name;
    const char* userDirs;  // user-dirs.dirs, nullptr: none
    const char* folder;    // where the picture goes, under the test's folder
};
// Gives the test framework a readable name for the parameter; without it the struct would be
// printed as raw bytes, pointers included.
void PrintTo(const UserDirsCase& c, std::ostream* os) { *os << c.name; }

class PcShareTo : public PcShare, public testing::WithParamInterface<UserDirsCase> {};

// Without a share sheet the picture goes to the user's pictures folder, as the desktop names it,
// else their documents folder, else the app's documents directory; a tip names where.
TEST_P(PcShareTo, TheShareButtonSavesThePictureAndSaysWhere) {
    const UserDirsCase& c = GetParam();
    if (c.userDirs) {
        std::string text = c.userDirs;
        // The test's folder is known only at run time, so an absolute path cannot be written in
        // the table. The 6 is the length of the placeholder, and one occurrence is replaced.
        if (auto at = text.find("@ROOT@"); at != std::string::npos) text.replace(at, 6, root.string());
        shelltest::fs::create_directories(root / "home" / ".config");
        shelltest::spit(root / "home" / ".config" / "user-dirs.dirs", text);
    }
    start();
    // This flag selects saving to a folder instead of the share sheet; the empty history and
    // missing sheet at the end confirm that the other route was not taken.
    AppVO::IS_PC = true;
    ASSERT_TRUE(launch(1));
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(5));
    runtime->runFrames(4);
    ASSERT_TRUE(host()->uiShare);
    auto picture = host()->uiShare->picture();
    tips.clear();
    tap(*host()->uiShare->share_btn->content);
    // The tip is compared as text, so the expected path needs the same spelling as the one
    // reported, with links and dots resolved. The weak form also accepts a path that does not
    // exist, which leaves the failure to the file count below.
    const auto folder = shelltest::fs::weakly_canonical(root / c.folder);
    auto files = jpegsIn(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(kelvanto-\d{13}\.jpg)")));
    EXPECT_EQ(slurp(files[0]), *rt::ImageCodec::encodeJpeg(*picture, 70));
    EXPECT_EQ(tips, std::vector<std::string>{"图片已保存到" + folder.string()});
    // The same picture again: no second file, the same tip.
    tap(*host()->uiShare->share_btn->content);
    EXPECT_EQ(jpegsIn(folder).size(), 1u);
    ASSERT_EQ(tips.size(), 2u);
    // Repeating the tap still tells the user where the picture is, although nothing new is
    // written.
    EXPECT_EQ(tips[1], tips[0]);
    EXPECT_TRUE(NativeShare::I().history().empty());
    EXPECT_FALSE(NativeShare::I().sheet());
}

// The first case surrounds the wanted key with a comment, another key and leading spaces. In the
// second, pictures set to "$HOME/" is the home folder itself, which counts as not configured, so
// documents is used. In the third, the later of two pictures lines decides and is an absolute
// path. The last has no file at all and ends in the app's own documents directory.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, PcShareTo,
    testing::Values(
        UserDirsCase{"pictures",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "home/Bilder"},
        UserDirsCase{"pictures_off", "XDG_PICTURES_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                     "home/Dokumente"},
        UserDirsCase{"absolute_and_last_wins", "XDG_PICTURES_DIR=\"$HOME/old\"\nXDG_PICTURES_DIR=\"@ROOT@/abs\"\n", "abs"},
        UserDirsCase{"none", nullptr, "documents"}),
    [](const testing::TestParamInfo<UserDirsCase>& i) { return std::string(i.param.name); });

// A pictures folder that cannot be written: nothing claims success.
TEST_F(PcShare, AFolderThatCannotTakeThePictureSaysSo) {
    shelltest::fs::create_directories(root / "home" / ".config");
    // With a plain file in the middle of the path, blocked/pictures cannot be created. No
    // documents folder is configured either, so the desktop offers no second choice.
    shelltest::spit(root / "home" / "blocked", "a file where the folder should be");
    shelltest::spit(root / "home" / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/blocked/pictures\"\n");
    start();
    AppVO::IS_PC = true;
    ASSERT_TRUE(launch(1));
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(5));
    runtime->runFrames(4);
    tips.clear();
    tap(*host()->uiShare->share_btn->content);
    // Not configured usably: the app's documents directory takes it.
    ASSERT_EQ(jpegs().size(), 1u);
    EXPECT_EQ(tips.size(), 1u);
    // A file where that directory should be (refused for any user, root too).
    shelltest::fs::rename(root / "documents", root / "documents.kept");
    shelltest::spit(root / "documents", "not a folder");
    // A new game end is needed for a new picture: sharing the previous one again would reuse its
    // saved file and not attempt a write.
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(6));
    runtime->runFrames(4);
    tap(*host()->uiShare->share_btn->content);
    // The real directory is put back before the count, because jpegs() iterates over it and would
    // throw on a plain file.
    shelltest::fs::remove(root / "documents");
    shelltest::fs::rename(root / "documents.kept", root / "documents");
    // The one file is from the first share; the failed one left no second picture behind.
    EXPECT_EQ(jpegs().size(), 1u);
    EXPECT_EQ(tips.back(), "图片没能保存");
}

TEST_F(HostScreen, ExitGoesBackToTheMapAndEndsTheGame) {
    start();
    ASSERT_TRUE(launch(1));
    auto h = host();
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(9));
    runtime->runFrames(4);
    ASSERT_TRUE(h->uiShare);
    auto game = lastGame;
    // No frame is run before the checks that follow, so the change of screen and the end of the
    // game have to be complete when the event returns.
    game->send(ZavGameEvent::EXIT_GAME);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_EQ(game->destroys, 1);
    EXPECT_FALSE(game->root->parent());
    EXPECT_FALSE(h->game);
    EXPECT_FALSE(h->uiShare);
    EXPECT_EQ(ObjectPool::spare<UIShare>(), 1u);
    // The host screen is kept as a spare after an exit, and its references to the game and the
    // panel must be gone by then; otherwise the cache would keep the ended game alive.
    EXPECT_EQ(WindowManager::I().oc.spare("UIGame"), 1u);
    // The game's events no longer reach the host.
    tips.clear();
    // The fake still dispatches on its own root, so silence here means the host's listeners were
    // removed, not that the game stopped sending.
    game->send(ZavGameEvent::SHOW_TIPS, hosttest::tip("x"));
    EXPECT_TRUE(tips.empty());
    // Lets time pass after the exit, so that anything still waiting from the ended game would run
    // before the next launch.
    runtime->runFrames(30);

    // The next launch clears the cache: a fresh host screen.
    ASSERT_TRUE(launch(1));
    // The test still holds the old screen, so its address cannot be reused and different pointers
    // really mean different screens.
    EXPECT_NE(host(), h);
    EXPECT_TRUE(h->destoryed);
}

TEST_F(HostScreen, OneGameAtATimeAndBadScreenDataStartsNothing) {
    start();
    ASSERT_TRUE(launch(1));
    auto h = host();
    auto first = lastGame;
    auto second = std::make_shared<FakeGame>();
    shell::GameLaunchVO launch2;
    launch2.root = second;
    launch2.url = "g2/";
    launch2.width = 1024;
    launch2.height = 768;
    // The data goes straight to the screen, past the launcher, so the change of game is done by
    // setData alone: the first game is ended and taken off the display, and the second is started.
    h->setData(launch2.wrap());
    EXPECT_EQ(first->destroys, 1);
    EXPECT_FALSE(first->root->parent());
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(h->game, second);
    // A list of the right shape whose second element is a string. The host has to check the type
    // before it ends the running game, or bad data would leave it with none.
    h->setData(std::vector<std::any>{std::any{}, std::any(std::string("not a game"))});
    EXPECT_EQ(h->game, second) << "data without a game leaves the running one alone";
    h->setData(shell::GameLaunchVO{}.wrap());
    EXPECT_EQ(h->game, second) << "a launch record without a root leaves it alone too";
    EXPECT_EQ(second->destroys, 0);
}

TEST_F(HostScreen, AFileThatCannotBeWrittenIsReportedAndTheSheetStillOpens) {
    start();
    ASSERT_TRUE(launch(1));
    lastGame->send(ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(12));
    runtime->runFrames(4);
    ASSERT_TRUE(host()->uiShare);
    // Returning false makes the file store give up just before the rename, so the content does not
    // appear under its final name. The hook is removed right after the tap to keep later writes
    // working.
    runtime->files().setBeforeRenameHook([](const std::string&) { return false; });
    tap(*host()->uiShare->share_btn->content);
    runtime->files().setBeforeRenameHook({});
    // The name is recorded even though the write failed, which lets the checks below look for
    // exactly that file.
    ASSERT_FALSE(ShareManager::I().lastFile.empty());
    EXPECT_TRUE(logged("write interrupted: documents/" + ShareManager::I().lastFile));
    EXPECT_FALSE(runtime->files().exists(rt::FileStore::Dir::Documents, ShareManager::I().lastFile));
    // The share itself goes ahead with its text; the failed file costs just the preview.
    ASSERT_EQ(NativeShare::I().history().size(), 1u);
    EXPECT_TRUE(NativeShare::I().sheet());
    EXPECT_FALSE(NativeShare::I().sheet()->picture) << "no picture to show from a file that is not there";
}

TEST_F(HostScreen, TheScreenSleepingAndWakingReachesTheGameOnTheDisplayRoot) {
    start();
    // The app's focus comes as a device's does: input of the backend, at the next frame.
    rt::HeadlessBackend device;
    runtime->setBackend(&device);
    // The backend is a local while the runtime belongs to the fixture and outlives it. The guard
    // detaches it even when an ASSERT returns early, and being declared after the backend it is
    // destroyed before it.
    struct Unset {
        rt::Runtime& r;
        ~Unset() { r.setBackend(nullptr); }
    } unset{*runtime};
    // Pushing queues the input, and the step is what delivers it; without the step nothing would
    // have reached the stage when the checks run.
    auto focus = [&](rt::HeadlessBackend::Input::Kind k) {
        rt::HeadlessBackend::Input in;
        in.kind = k;
        device.push(in);
        runtime->step();
    };
    ASSERT_TRUE(launch(1));
    std::vector<std::string> seen;
    auto& stage = runtime->stage();
    for (const char* t : {ZavGameEvent::DEACTIVATE, ZavGameEvent::ACTIVATE})
        stage.addEventListener(t, [&seen](rt::Event& e) { seen.push_back(e.type); }, false, 0, this);
    // Both changes are sent before the comparison, so the exact list also proves their order and
    // that neither is reported twice.
    focus(rt::HeadlessBackend::Input::FocusOut);
    focus(rt::HeadlessBackend::Input::FocusIn);
    EXPECT_EQ(seen, (std::vector<std::string>{ZavGameEvent::DEACTIVATE, ZavGameEvent::ACTIVATE}));

    // Back on the map, no game is told anything.
    lastGame->send(ZavGameEvent::EXIT_GAME);
    runtime->runFrames(2);
    // Emptied after the exit, so that what follows is judged without the two events recorded
    // during the game.
    seen.clear();
    focus(rt::HeadlessBackend::Input::FocusOut);
    // The stage listener is still in place, so an empty list means that the event is not
    // dispatched at all without a running game.
    EXPECT_TRUE(seen.empty());
    // The listeners were added with this fixture as owner, which is how they are found here. They
    // hold a reference to the local vector and must be gone before it is.
    stage.removeEventListenersOf(this);
}
