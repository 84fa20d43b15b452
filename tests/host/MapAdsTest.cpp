// The started app on its real map with the house banner up (served by the real kelvanto-rankd):
// no building's tap area and not the settings button lies under the banner, and a finger on the
// top edge of each still reaches it and opens its game, on every device kind.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "../remote/RemoteFixture.h"
#include "HostFixture.h"
#include "RankdProcess.h"
#include "remote/ads/BannerView.h"
#include "remote/ads/InterstitialView.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/box/BoxSetting.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/BoxManager.h"
#include "support/TapCheck.h"

using namespace shell;

namespace {

struct DeviceKind {
    const char* device;
    int w, h;
    bool ads;  // the desktop shows none
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceKind; a failing case then prints the device's name instead of the struct's raw bytes.
void PrintTo(const DeviceKind& d, std::ostream* os) { *os << d.device; }

// One factory is registered under each name and removed again in TearDown. There are seven, as
// many as the building ids 1 to 7 that the test walks through.
const char* const kGames[] = {"Zav_oraku", "Zav_skyvek", "Zav_bopkin", "Zav_zoomra",
                              "Zav_numbrel", "Zav_shellop", "Zav_clawbee"};

class MapAds : public hosttest::HostFixture, public testing::WithParamInterface<DeviceKind> {
protected:
    std::unique_ptr<ranktest::RankdProcess> rankd;

    void SetUp() override {
        HostFixture::SetUp();
        // The house ads of the biggest banner (728 x 90 at the interface scale).
        const auto ads = root / "static" / "ads" / "baidu";
        // The folder, the file name and the image names have to agree with the test body, which
        // selects the client "baidu" with the key "k1" and points the ad server at /static/ads.
        remotetest::spit(ads / "k1.json", R"({"interstitial":{"image":"full.png","link":"https://example.org/ad"},)"
                                          R"("banner":{"image":"banner.png","link":"https://example.org/ad"}})");
        remotetest::spit(ads / "full.png", remotetest::picturePng(400, 300));
        remotetest::spit(ads / "banner.png", remotetest::picturePng(728, 90));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the server process is started with its path.
        std::ofstream(root / "rankd.conf") << "argon2_ops = 1\nargon2_mem = 1048576\nlog = none\nstatic_dir = "
                                           << (root / "static").string() << "\n";
        rankd = std::make_unique<ranktest::RankdProcess>(
            KV_RANKD_PATH, root / "rank.db", std::vector<std::string>{"--config", (root / "rankd.conf").string()});
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks app before using it.
        ASSERT_GT(rankd->port(), 0);
    }
    void TearDown() override {
        // The factories capture this fixture, so they must be gone from the registry before it is
        // destroyed.
        for (const char* g : kGames) LoadGameManager::unregisterGame(g);
        if (app) app->removeFromParent();
        app.reset();
        HostFixture::TearDown();
        // The server goes last, after the app and the base fixture are torn down, so it outlives
        // its client.
        rankd.reset();
    }
    // Gives the banner only while it has a parent. No client, no view, or a view taken off the
    // display list all come back as null, so callers can use the result as "a banner is up".
    std::shared_ptr<remote::BannerView> banner() {
        auto* c = remote::AdvertisementManager::I().client("baidu");
        auto b = c ? c->bannerView() : nullptr;
        return b && b->parent() ? b : nullptr;
    }
    // A press a few pixels inside the top edge of o (on screen): the part a banner would cover.
    rt::DisplayObjectPtr tapTop(const rt::DisplayObject& o) {
        const rt::Rect r = o.getBounds(nullptr);
        // Clamping the top at 0 keeps the tap on screen for an object that starts above the stage:
        // a top of -10 is tapped at y 6, a top of 40 at y 46.
        return kvsupport::tapChecked(runtime->stage(), o, r.x + r.width / 2, std::max(r.y, 0.f) + 6);
    }
    void expectClearOfBanner(const rt::DisplayObject& o, const std::string& what) {
        auto b = banner();
        // With no banner there is nothing to compare, so this passes silently. Where ads are
        // expected, the caller must first assert that the banner is up.
        if (!b) return;
        const rt::Rect a = o.getBounds(nullptr), c = b->getBounds(nullptr);
        // Two rectangles overlap when they cross on both axes. The comparisons are strict, so
        // touching edges pass: with a banner from y 0 to 90, an area starting at 90 is clear and
        // one starting at 89 is not.
        const bool overlap = a.x < c.x + c.width && c.x < a.x + a.width && a.y < c.y + c.height && c.y < a.y + a.height;
        EXPECT_FALSE(overlap) << what << " at (" << a.x << ", " << a.y << ", " << a.width << " x " << a.height
                              << ") lies under the banner at (" << c.x << ", " << c.y << ", " << c.width << " x "
                              << c.height << ")";
    }
};

TEST_P(MapAds, EveryBuildingAndTheGearAreReachedWithTheBannerUp) {
    const DeviceKind& d = GetParam();
    boot(d.w, d.h, d.device);
    ShellScreens::bindAll();
    for (const char* g : kGames)
        LoadGameManager::registerGame(g, [this] {
            // Each launch replaces lastGame, so an event sent through it goes to the game opened
            // most recently.
            lastGame = std::make_shared<hosttest::FakeGame>();
            return lastGame;
        });
    auto& params = remote::RemoteParamsManager::I();
    // These are set before the app is constructed. Both key groups get the same key, so either one
    // leads to the same ad file.
    params.isShowAd = true;
    params.bannerConfig = params.fullConfig = "baidu";
    params.baiduKeyGroup1 = params.baiduKeyGroup2 = "k1";
    auto& ads = remote::AdvertisementManager::I();
    ads.settings.server = "http://127.0.0.1:" + std::to_string(rankd->port()) + "/static/ads";
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    // The parameters above switch ads on for all the devices, so this shows that the device kind
    // alone keeps them from starting on the desktop.
    EXPECT_EQ(ads.hasInit(), d.ads);
    // The test install lists a few games; every building gets one.
    for (int id = 1; id <= 7; ++id)
        if (!GameVO::I().playList[1].count(id)) GameVO::I().playList[1][id] = PlayVO{1, id, "game", 0, "g/"};
    if (d.ads) {
        // The lambda after the assertion runs only if it fails, so the log is gathered just for
        // the failure message.
        ASSERT_TRUE(stepUntil([&] { return banner() != nullptr; }, 24 * 10)) << [&] {
            std::string all;
            for (auto& l : logLines) all += l + "\n";
            return all;
        }();
        EXPECT_LT(banner()->y, 20) << "top centre";
    } else {
        // Frames are run first so that a banner arriving late would still be caught by the check.
        runtime->runFrames(24);
        EXPECT_FALSE(banner());
    }

    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE("building " + std::to_string(id));
        // Looked up afresh on each pass, because a game has been opened and closed since the last
        // one.
        auto map = std::dynamic_pointer_cast<UIMap1>(current());
        ASSERT_TRUE(map);
        if (d.ads) {
            ASSERT_TRUE(banner());
        }
        auto area = map->skinChild("c" + std::to_string(id));
        ASSERT_TRUE(area);
        expectClearOfBanner(*area, "the tap area");
        tapTop(*area);
        ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30)) << [&] {
            std::string all;
            for (auto& l : logLines) all += l + "\n";
            return all;
        }();
        // A host alone proves that some game opened; the id proves that the tap reached this
        // building and not a neighbour.
        EXPECT_EQ(GameVO::I().curGameID, id);
        lastGame->send(contract::ZavGameEvent::EXIT_GAME);
        ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 4));
        // Asks for the banner again after the game, since the next pass asserts it at its start on
        // devices with ads.
        ads.showBanner(100, true);
        if (d.ads) {
            ASSERT_TRUE(stepUntil([&] { return banner() != nullptr; }, 24 * 4));
        }
    }

    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);
    auto gear = map->skinChild("setting_btn");
    ASSERT_TRUE(gear);
    expectClearOfBanner(*gear, "the settings button");

    // The full-screen ad over the map: its close button lies over no building's tap area and not
    // over the gear, so a finger that closes it never meant them, and one meant for them never
    // closes it. The desktop shows none; its layout is checked the same way on its screen.
    std::shared_ptr<rt::DisplayObject> adView;
    if (d.ads) {
        auto* c = ads.client("baidu");
        ASSERT_TRUE(c);
        // The order matters: request the ad, wait until it is ready, show it, and only then take
        // its view.
        c->cacheInterstitial();
        ASSERT_TRUE(stepUntil([&] { return c->isInterstitialReady(); }, 24 * 10));
        c->showInterstitial();
        adView = c->interstitialView();
    } else {
        // Built by hand with a picture of the same 400 x 300 size as the served one and the
        // default share, so the layout is comparable. Its callback does nothing; the test removes
        // the view itself.
        adView = std::make_shared<remote::InterstitialView>(std::make_shared<rt::BitmapData>(400, 300, 0xff8fd3ff), "",
                                                            d.w, d.h, remote::AdSettings{}.interstitialShare, [] {});
        runtime->stage().addChild(adView);
    }
    ASSERT_TRUE(adView && adView->stage());
    auto close = std::dynamic_pointer_cast<rt::Container>(adView)->findByName("close_btn");
    ASSERT_TRUE(close);
    // Measured once and shared by the checks below, which use the same strict overlap rule as for
    // the banner.
    const rt::Rect cb = close->getBounds(nullptr);
    auto expectApart = [&](const rt::DisplayObject& o, const std::string& what) {
        const rt::Rect a = o.getBounds(nullptr);
        const bool overlap = a.x < cb.x + cb.width && cb.x < a.x + a.width && a.y < cb.y + cb.height && cb.y < a.y + a.height;
        EXPECT_FALSE(overlap) << what << " at (" << a.x << ", " << a.y << ", " << a.width << " x " << a.height
                              << ") lies under the ad's close button at (" << cb.x << ", " << cb.y << ", " << cb.width
                              << " x " << cb.height << ")";
    };
    for (int id = 1; id <= 7; ++id) expectApart(*map->skinChild("c" + std::to_string(id)), "building " + std::to_string(id));
    expectApart(*gear, "the settings button");
    // The ad must be off the stage before the gear is tapped, or it could take the press.
    adView->removeFromParent();
    tapTop(*gear);
    // The settings box opening is the proof that the press near the gear's top edge got through.
    ASSERT_TRUE(stepUntil([&] { return std::dynamic_pointer_cast<BoxSetting>(BoxManager::I().box) != nullptr; }, 24 * 2));
}

INSTANTIATE_TEST_SUITE_P(Devices, MapAds,
                         testing::Values(DeviceKind{"android-tablet", 1024, 768, true},
                                         DeviceKind{"android-phone", 1136, 640, true},
                                         DeviceKind{"pc", 1920, 1080, false}),
                         [](const testing::TestParamInfo<DeviceKind>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "android-tablet" becomes "android_tablet".
                             std::string n = i.param.device;
                             for (auto& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
