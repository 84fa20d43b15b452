// Advertising against house ads served by the real kelvanto-rankd: set-up per network, key groups,
// chance, gaps, the banner refresh count, the interstitial's frame and close button, failures that
// arrive from the frame loop and back off, and a build without an ad server.
#include "RemoteFixture.h"
#include "remote/ads/BannerView.h"
#include "remote/ads/InterstitialView.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Device.h"
#include "runtime/Stage.h"

using remote::AdNetworkClient;
using remote::AdvertisementManager;
using remote::RemoteParamsManager;

namespace {

// Googletest builds a new fixture object for each test, so inited starts at 0 and no runtime or
// server is carried over. Tests reach the managers through their singletons and judge what is on
// screen by searching the stage.
class Ads : public remotetest::RemoteFixture {
protected:
    int inited = 0;
    // Prepares everything the ad manager reads and then starts it. A runtime that is already
    // booted is kept, so a test can boot first to pick a device or set a gap length. The config
    // texts and key groups must be in RemoteParamsManager before init(), because that is when
    // clients and listeners are set up.
    AdvertisementManager& setUp(const std::string& banner, const std::string& full, bool withServer = true) {
        // The house ads are written before the server starts. Each group name matches a key group
        // set below, so both networks find their index file.
        if (withServer) {
            houseAd("baidu", "k1");
            houseAd("gdt", "app_ban_full");
            serve();
        }
        if (!runtime) boot();
        auto& p = RemoteParamsManager::I();
        p.bannerConfig = banner;
        p.fullConfig = full;
        // Both baidu groups hold the same key, so the index k1.json is found whichever of the two
        // is used.
        p.baiduKeyGroup1 = p.baiduKeyGroup2 = "k1";
        p.gdtKeyGroup = "app_ban_full";
        auto& ads = AdvertisementManager::I();
        // base() reads the port of the running server. Without one the server pointer is null, so
        // base() is called only in the branch that started it.
        ads.settings.server = withServer ? base() + "/ads" : "";
        // The callback must be in place before init(), since it fires during that call: tests read
        // inited as soon as setUp returns.
        ads.onInited = [this] { ++inited; };
        ads.init();
        return ads;
    }
    // Looks only at direct children of the stage, so a view counts as shown exactly while it is
    // attached there. A client may hold a loaded interstitial that this does not find. Returns
    // null when there is none.
    std::shared_ptr<remote::InterstitialView> shownInterstitial() {
        for (int i = 0; i < runtime->stage().numChildren(); ++i)
            if (auto v = std::dynamic_pointer_cast<remote::InterstitialView>(runtime->stage().getChildAt(i))) return v;
        return nullptr;
    }
    std::shared_ptr<remote::BannerView> shownBanner() {
        for (int i = 0; i < runtime->stage().numChildren(); ++i)
            if (auto v = std::dynamic_pointer_cast<remote::BannerView>(runtime->stage().getChildAt(i))) return v;
        return nullptr;
    }
    // Presses and releases at the centre of the object, with a frame after each so that the two
    // are handled in separate frames. The bounds are copied once before the press, so the release
    // lands on the same point even if the press moves or removes the object.
    void tap(const rt::DisplayObject& o) {
        const rt::Rect r = o.getBounds(nullptr);
        runtime->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        runtime->step();
        runtime->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        runtime->step();
    }
};

TEST_F(Ads, AdsSwitchedOffOrOnTheDesktopSetUpNothing) {
    for (const char* device : {"android-tablet", "pc"}) {
        // The managers go before the runtime they were used with, the same order as in TearDown.
        // Each round then starts with fresh managers and a fresh device.
        core::Singletons::releaseAll();
        runtime.reset();
        boot(device);
        // Each round breaks just one condition: the tablet has ads switched off, while the pc has
        // them switched on but is a desktop. Either one alone must stop the set-up.
        RemoteParamsManager::I().isShowAd = std::string(device) == "pc";
        auto& ads = setUp("baidu", "baidu", false);
        EXPECT_FALSE(ads.hasInit()) << device;
        EXPECT_EQ(inited, 0);
        EXPECT_FALSE(ads.client("baidu") || ads.client("gdt"));
        ads.showBanner();
        ads.showInterstitial();
        EXPECT_FALSE(ads.isShowBanner);
        // The refused request must not start the interstitial gap either, so the flag stays true.
        EXPECT_TRUE(ads.fullAdEnabled);
    }
}

TEST_F(Ads, GdtBannersWithBaiduInterstitialsListenOnlyToBaidu) {
    auto& ads = setUp("gdt", "baidu");
    ASSERT_TRUE(ads.hasInit());
    EXPECT_EQ(inited, 1);
    auto* baidu = ads.client("baidu");
    auto* gdt = ads.client("gdt");
    ASSERT_TRUE(baidu && gdt);
    // The group text is split at its underscores: "app_ban_full" becomes three keys. A gdt group
    // keeps its own number of keys, while baidu's is filled up to four.
    EXPECT_EQ(gdt->keys(), (std::vector<std::string>{"app", "ban", "full"}));
    EXPECT_EQ(baidu->keys(), (std::vector<std::string>{"k1", "", "", ""})) << "one field, filled up to four";
    // Only the network chosen for interstitials gets the manager's listeners. If gdt had them too,
    // its events would drive the caching of a network that is not in use for interstitials.
    EXPECT_TRUE(baidu->onInterstitialFailed && baidu->onInterstitialDismissed);
    EXPECT_FALSE(gdt->onInterstitialFailed || gdt->onInterstitialDismissed);
    EXPECT_TRUE(baidu->interstitialLoading()) << "an interstitial is cached at set-up";
    EXPECT_FALSE(gdt->interstitialLoading());

    ads.showBanner(100, true);
    // The banner's index and picture travel over HTTP, so the view reaches the stage some frames
    // after the request.
    ASSERT_TRUE(stepUntil([&] { return shownBanner() != nullptr; }));
    EXPECT_EQ(gdt->bannerView(), shownBanner());
    EXPECT_EQ(shownBanner()->position, 2);
    // 4:3 screen: 468 x 60 at the interface scale 1.2, top centre.
    EXPECT_FLOAT_EQ(shownBanner()->bannerWidth, 468 * 1.2f);
    // The width is 468 x 1.2 = 561.6, which leaves (1024 - 561.6) / 2 = 231.2 on either side.
    EXPECT_FLOAT_EQ(shownBanner()->x, (1024 - 468 * 1.2f) / 2);
    EXPECT_LT(shownBanner()->y, 20);
    ads.hideBanner();
    EXPECT_FALSE(shownBanner());
}

TEST_F(Ads, WhileTheBannerIsUpOnlyEveryFourthRequestShowsItAgain) {
    auto& ads = setUp("baidu", "baidu");
    auto* baidu = ads.client("baidu");
    ads.showBanner(100, false);
    ASSERT_TRUE(stepUntil([&] { return shownBanner() != nullptr; }));
    // The second argument picks the edge: false gives position 8, near the bottom of the 768 high
    // screen, and true gives position 2 at the top.
    EXPECT_EQ(shownBanner()->position, 8);
    EXPECT_GT(shownBanner()->y, 600);
    // Read after the banner has arrived, so the loads of set-up and of the first banner are
    // already included and only a further load would change it.
    const int requests = baidu->requests;
    // Requests 2 to 4 leave it; the fifth shows it again (here: at the top).
    for (int i = 2; i <= 4; ++i) {
        ads.showBanner(100, true);
        // The first request shows the banner and leaves the count at 0. Requests 2, 3 and 4 make
        // it 1, 2 and 3, and the fifth takes it back to 0.
        EXPECT_EQ(ads.showCount, i - 1);
        // The request asked for the top. Staying at 8 shows that it was ignored as a whole,
        // position included.
        EXPECT_EQ(shownBanner()->position, 8) << "request " << i;
    }
    ads.showBanner(100, true);
    EXPECT_EQ(ads.showCount, 0);
    EXPECT_EQ(shownBanner()->position, 2);
    EXPECT_EQ(baidu->requests, requests) << "the banner picture is kept";
}

TEST_F(Ads, TheBannerGapRefusesRequestsForItsLength) {
    RemoteParamsManager::I().bannerDelay = 0;
    boot();
    RemoteParamsManager::I().bannerDelay = 5000;
    auto& ads = setUp("baidu", "baidu");
    ads.showBanner();
    // The gap starts with the request itself, before any picture has arrived.
    EXPECT_FALSE(ads.bannerEnabled);
    // Hiding clears isShowBanner but does not end the gap, so the next request is refused by the
    // gap and not by a banner that is still up.
    ads.hideBanner();
    ads.showBanner();
    EXPECT_FALSE(ads.isShowBanner) << "refused inside the gap";
    runtime->runFor(5000);
    ads.showBanner();
    EXPECT_TRUE(ads.isShowBanner);
}

TEST_F(Ads, ChanceGapAndTheCloseButton) {
    boot();
    RemoteParamsManager::I().fullAdDelay = 60000;
    auto& ads = setUp("baidu", "baidu");
    auto* baidu = ads.client("baidu");
    ASSERT_TRUE(stepUntil([&] { return baidu->isInterstitialReady(); }));
    // The chance is drawn at random, so a single refusal would prove little. Fifty in a row would
    // expose a draw that sometimes lets 0 pass.
    for (int i = 0; i < 50; ++i) ads.showInterstitial(0);
    EXPECT_FALSE(shownInterstitial()) << "chance 0 never shows";
    EXPECT_TRUE(ads.fullAdEnabled) << "a refused chance starts no gap";

    ads.showInterstitial(100);
    // The shared pointer keeps the view alive after the close button has taken it off the stage.
    auto view = shownInterstitial();
    ASSERT_TRUE(view);
    // The child with the highest index is drawn last, so the view covers everything else.
    EXPECT_EQ(runtime->stage().getChildAt(runtime->stage().numChildren() - 1), view) << "over the app";
    EXPECT_TRUE(view->findByName("ad_label"));
    // 400 x 300 fitted into 84% of 1024 x 768, centred.
    EXPECT_NEAR(view->pictureWidth, 768 * 0.84f * 4 / 3, 0.5);
    EXPECT_NEAR(view->pictureX + view->pictureWidth / 2, 512, 0.5);
    // The picture is the link.
    tap(*view->findByName("picture"));
    EXPECT_EQ(runtime->device().lastOpenedURL(), "https://example.org/kv");
    // Following the link does not dismiss the view; that takes the close button.
    ASSERT_TRUE(shownInterstitial());
    tap(*view->findByName("close_btn"));
    EXPECT_FALSE(shownInterstitial()) << "the close button dismisses it";
    // The manager's dismissed listener starts the next load within the same call chain, so no
    // further frames are needed before this holds.
    EXPECT_TRUE(baidu->interstitialLoading()) << "the next one is cached at once";
    ASSERT_TRUE(stepUntil([&] { return baidu->isInterstitialReady(); }));

    // Within the minute the next request does nothing, even with one ready.
    runtime->runFor(30000);
    ads.showInterstitial(100);
    EXPECT_FALSE(shownInterstitial());
    // Together with the first 30000 ms this makes up the full gap of 60000 ms, so the next request
    // is accepted.
    runtime->runFor(30000);
    ads.showInterstitial(100);
    EXPECT_TRUE(shownInterstitial());
}

TEST_F(Ads, WithNoneReadyARequestCachesOneAndTheGapStillRuns) {
    boot();
    RemoteParamsManager::I().fullAdDelay = 60000;
    auto& ads = setUp("baidu", "baidu");
    // No frame has run since set-up, so the load cannot have finished. The request shows nothing
    // but still uses up the gap.
    ads.showInterstitial(100);  // the first is still loading
    EXPECT_FALSE(shownInterstitial());
    ASSERT_TRUE(stepUntil([&] { return ads.client("baidu")->isInterstitialReady(); }));
    // An interstitial is ready by now, so only the gap can be the cause of this refusal.
    ads.showInterstitial(100);
    EXPECT_FALSE(shownInterstitial()) << "inside the gap of the first request";
}

// Does without setUp, because that would write the very file whose absence makes the load fail.
TEST_F(Ads, AFailedLoadIsReportedLaterAndCachingAgainBacksOff) {
    houseAd("gdt", "other_group");  // nothing for baidu's key group: 404
    serve();
    boot();
    auto& p = RemoteParamsManager::I();
    p.baiduKeyGroup1 = p.baiduKeyGroup2 = "k1";
    auto& ads = AdvertisementManager::I();
    ads.settings.server = base() + "/ads";
    ads.init();
    auto* baidu = ads.client("baidu");
    int failures = 0;
    auto listened = baidu->onInterstitialFailed;
    // Wraps the manager's listener instead of replacing it: without the call to listened() the
    // manager would never learn of the failure and would not back off. Adding it after init() is
    // early enough, since failures arrive from the frame loop.
    baidu->onInterstitialFailed = [&] {
        ++failures;
        listened();
    };
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(stepUntil([&] { return failures == 1; }));
    EXPECT_EQ(baidu->requests, 1);
    // The wait is 0 before the first failure, 30000 after it and 60000 after the second; a
    // successful load sets it back to 0.
    EXPECT_EQ(ads.retryDelay(), 30000);
    const double failedAt = runtime->clock().now();
    runtime->runFor(29000);
    EXPECT_EQ(baidu->requests, 1) << "no new load inside the wait";
    ads.showInterstitial(100);
    EXPECT_EQ(baidu->requests, 1) << "a request inside the wait does not load either";
    // 29000 ms have passed, and 24 x 3 frames add about three seconds, enough to cross the 30000
    // ms mark. The tolerance of 100 ms below leaves room for frames of about 42 ms.
    ASSERT_TRUE(stepUntil([&] { return baidu->requests == 2; }, 24 * 3));
    EXPECT_NEAR(runtime->clock().now() - failedAt, 30000, 100);
    ASSERT_TRUE(stepUntil([&] { return failures == 2; }));
    EXPECT_EQ(ads.retryDelay(), 60000) << "doubled";

    // Once a load succeeds the wait starts again from 30 s.
    houseAd("baidu", "k1");
    runtime->runFor(60000);
    ASSERT_TRUE(stepUntil([&] { return baidu->isInterstitialReady(); }));
    EXPECT_EQ(ads.retryDelay(), 0);
}

TEST_F(Ads, AFailureFoundAtOnceStillArrivesFromTheFrameLoop) {
    boot();
    AdNetworkClient c("baidu", [] {
        remote::AdSettings s;
        s.server = "http://127.0.0.1:9";
        return s;
    }());
    // The space, dots and slashes cannot stand as a plain file name in the request path, so the
    // client gives up before sending.
    c.setKeys({"bad key/../x"});
    int failures = 0;
    c.onInterstitialFailed = [&] { ++failures; };
    c.cacheInterstitial();
    // Because the report waits for a frame, a listener that caches again does not re-enter
    // cacheInterstitial().
    EXPECT_EQ(failures, 0) << "never inside the call";
    EXPECT_EQ(c.requests, 0) << "an unusable key group is not sent";
    runtime->step();
    EXPECT_EQ(failures, 1);
}

TEST_F(Ads, PicturesOverTheLimitsFail) {
    houseAd("baidu", "k1");
    // Must follow houseAd, which writes a picture of normal size to the same path. At 4100 x 10 it
    // has 41000 pixels against 120000 in the usual one, so its width is what gets it refused and
    // not its area.
    remotetest::spit(root / "static" / "ads" / "baidu" / "full.png", remotetest::picturePng(4100, 10));
    serve();
    boot();
    AdNetworkClient c("baidu", [this] {
        remote::AdSettings s;
        s.server = base() + "/ads";
        return s;
    }());
    c.setKeys({"k1"});
    int failures = 0;
    c.onInterstitialFailed = [&] { ++failures; };
    c.cacheInterstitial();
    // The index and the bytes arrive properly here; a picture that is refused afterwards counts as
    // a failed load all the same.
    ASSERT_TRUE(stepUntil([&] { return failures == 1; }));
    EXPECT_FALSE(c.isInterstitialReady());
    EXPECT_GT(logCount("ImageLoader: "), 0);
}

TEST_F(Ads, WithoutAnAdServerNothingIsRequestedShownOrReported) {
    boot();
    auto& ads = setUp("baidu", "baidu", false);
    // A missing server does not stop the set-up, unlike ads being off or a desktop device. The
    // clients exist and stay idle.
    ASSERT_TRUE(ads.hasInit());
    auto* baidu = ads.client("baidu");
    int events = 0;
    // Replaces the manager's two listeners with one shared counter, so an event of either kind
    // would show.
    baidu->onInterstitialFailed = baidu->onInterstitialDismissed = [&] { ++events; };
    ads.showBanner(100, true);
    ads.showInterstitial(100);
    // Failures are delivered from the frame loop, so frames must pass before the zero counts below
    // mean anything.
    runtime->runFor(2000);
    EXPECT_EQ(baidu->requests, 0);
    EXPECT_FALSE(runtime->http().busy());
    EXPECT_FALSE(baidu->isInterstitialReady());
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(shownBanner() || shownInterstitial());
    EXPECT_EQ(logCount("AdNetworkClient"), 0);
}

TEST_F(Ads, TheReactionTimeDelay) {
    boot();
    auto& d = remote::DelayClickManager::I();
    int saves = 0;
    d.onSample = [&] { ++saves; };
    // Measures one press of about the given length. The clock advances in whole frames, so the
    // stored value can differ slightly from ms; the mean is therefore checked against the stored
    // data.
    auto sample = [&](double ms) {
        d.start();
        runtime->runFor(ms);
        d.stop();
    };
    // Out of range: not counted (frames are 41.7 ms, so 40 ms means one frame's press).
    sample(1);
    sample(6000);
    EXPECT_TRUE(d.data.empty());
    EXPECT_EQ(saves, 0);
    for (int i = 0; i < 4; ++i) sample(500);
    // 1000 is the value used until five samples have been counted.
    EXPECT_EQ(d.delay(), 1000) << "four samples are not enough";
    sample(1000);
    EXPECT_EQ(d.data.size(), 5u);
    long long sum = 0;
    for (int v : d.data) sum += v;
    // The mean is cut to a whole number. Nominally it is (4 x 500 + 1000) / 5 = 600.
    EXPECT_EQ(d.delay(), static_cast<int>(sum / 5));
    EXPECT_GT(d.delay(), 500);
    for (int i = 0; i < 10; ++i) sample(300);
    EXPECT_EQ(d.data.size(), 11u) << "at most eleven";
    // Each counted sample is reported, including those that come when the list is full: 4 + 1 + 10
    // = 15, while only eleven values are held.
    EXPECT_EQ(saves, 15);
}

}  // namespace

// Needs no runtime or server, since readIndex works on text alone. The picture decides the result:
// a missing, mistyped or unsuitable image fails the index, while an unusable link is merely
// emptied and the ad can still be shown.
TEST(AdIndex, MembersOfTheWrongTypeCountAsMissingAndNeverThrow) {
    struct Case {
        const char* body;
        bool ok;
        const char* image;
        const char* link;
    } cases[] = {
        {R"j({"interstitial":{"image":"a.png","link":"https://x.org"}})j", true, "a.png", "https://x.org"},
        {R"j({"interstitial":{"image":"a.png","link":"javascript:alert(1)"}})j", true, "a.png", ""},
        {R"j({"interstitial":{"image":5,"link":"https://x.org"}})j", false, "", ""},
        {R"j({"interstitial":{"image":"a.png","link":["https://x.org"]}})j", true, "a.png", ""},
        {R"j({"interstitial":{"image":"../secret.png"}})j", false, "", ""},
        {R"j({"interstitial":"a.png"})j", false, "", ""},
        {R"j([1,2])j", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string image, link, why;
        bool ok = false;
        EXPECT_NO_THROW(ok = remote::AdNetworkClient::readIndex(c.body, "interstitial", image, link, why)) << c.body;
        EXPECT_EQ(ok, c.ok) << c.body;
        // image and link are compared only after success; on failure the caller has no use for
        // them.
        if (ok) {
            EXPECT_EQ(image, c.image) << c.body;
            EXPECT_EQ(link, c.link) << c.body;
        }
    }
}
