// The online parameters: defaults, reading order, per-channel overrides, the network choice and the
// weighted gdt key groups, read from the analytics client's held values; and the client's fetch and
// kept copy against the real server.
#include <map>

#include "RemoteFixture.h"
#include "remote/analytics/TavrelClient.h"
#include "remote/manager/RemoteParamsManager.h"

using remote::RemoteParamsManager;
using remote::TavrelClient;

namespace {

class Params : public remotetest::RemoteFixture {
protected:
    int notified = 0;
    // Plays a whole start by hand: boot, init, values placed in the client, then the signal that
    // makes the manager read them. The values go in after init() and before the signal, as a
    // finished fetch would deliver them. An existing runtime is kept, so device matters only for
    // the first call of a test.
    RemoteParamsManager& apply(std::map<std::string, std::string> values, const std::string& device = "android-tablet") {
        if (!runtime) boot(device);
        auto& p = RemoteParamsManager::I();
        p.onParamsUpdate = [this] { ++notified; };
        p.init("key1");
        TavrelClient::I().hold(std::move(values));
        p.configParamsUpdateSuccess();
        return p;
    }
};

TEST_F(Params, OffAndroidNothingIsStartedTheDefaultsStayAndNothingIsAnnounced) {
    for (const char* device : {"pc"}) {
        auto& p = apply({{"isShowAd", "false"}, {"bannerDelay", "70"}, {"useRank", "false"}}, device);
        EXPECT_FALSE(p.hasInit());
        // The counters only count upwards, so a sum of zero means that each of them is zero.
        EXPECT_EQ(TavrelClient::I().starts + TavrelClient::I().resumes + TavrelClient::I().fetches, 0);
        p.onPause();
        p.onResume();
        EXPECT_EQ(TavrelClient::I().pauses + TavrelClient::I().resumes, 0);
        EXPECT_TRUE(p.isShowAd);
        EXPECT_EQ(p.bannerDelay, 0);
        EXPECT_TRUE(p.useRank);
        EXPECT_FALSE(p.fixGame);
        EXPECT_EQ(notified, 0);
    }
}

TEST_F(Params, OnAndroidTheClientStartsOnceWithTheChannelNameAndForwardsTheLifeCycle) {
    auto& p = apply({});
    // The second init must be ignored: the key stays "key1" and the client has still started once.
    p.init("again");
    auto& c = TavrelClient::I();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.appKey, "key1");
    EXPECT_EQ(c.channel, "baidu");
    // init() itself resumes the client once, so the later onResume() makes it two.
    EXPECT_EQ(c.resumes, 1);
    EXPECT_EQ(c.fetches, 1);
    p.onPause();
    p.onResume();
    p.onKillProcessOrExit();
    EXPECT_EQ(c.pauses, 1);
    EXPECT_EQ(c.resumes, 2);
    EXPECT_EQ(c.exits, 1);
    EXPECT_EQ(notified, 1);
    // With nothing held, the defaults stay; fixGame follows isShowMore (true).
    EXPECT_EQ(p.showAdPerWhenBack, 20);
    EXPECT_EQ(p.showAdPerWhenFinGame, 100);
    EXPECT_EQ(p.spread, "null");
    EXPECT_TRUE(p.fixGame);
}

TEST_F(Params, TheChannelLineSwitchesAdsOffAndTheKeyGroupsAreThenNotRead) {
    // A channel line is matched by the text before its underscore. The xiaomi line does not apply,
    // the first baidu.280 line says false and wins over the later true, and it also overrides the
    // plain isShowAd.
    auto& p = apply({{"isShowAd", "true"},
                     {"isShowAdMultiPlatform", "xiaomi.1_true\nbaidu.280_false\nbaidu.280_true"},
                     {"baiduKeyGroup1", "changed"},
                     {"adsCpmfogMultiPlatform", "all=banner_gdt;full_gdt"}});
    EXPECT_FALSE(p.isShowAd);
    // Still the default: with ads off, reading stops before the key groups and the network line.
    EXPECT_EQ(p.baiduKeyGroup1, "c3f08b24");
    EXPECT_EQ(p.bannerConfig, "baidu");
}

// A held fixGame is overruled in both directions, since the flag copies the final isShowMore. In
// the third case the channel line says "no", which is not the text "true" and so counts as false.
TEST_F(Params, IsShowMoreDecidesFixGame) {
    struct Case {
        std::map<std::string, std::string> values;
        bool more;
    } cases[] = {
        {{{"isShowMore", "false"}, {"fixGame", "true"}}, false},
        {{{"isShowMore", "true"}, {"fixGame", "false"}}, true},
        {{{"isShowMore", "true"}, {"isShowMoreMultiPlatform", "baidu.280_no"}}, false},
    };
    for (auto& c : cases) {
        // Without a fresh manager, values read for the previous case could stay behind and hide a
        // missing default.
        core::Singletons::releaseAll();
        auto& p = apply(c.values);
        EXPECT_EQ(p.isShowMore, c.more);
        EXPECT_EQ(p.fixGame, c.more);
    }
}

TEST_F(Params, TheNetworkLine) {
    struct Case {
        const char* text;
        const char* banner;
        const char* full;
        bool gdtKeysRead;
    } cases[] = {
        // gdt banners, an unknown interstitial network falls back to baidu, gdtKeys consulted
        {"all=banner_gdt;full_admob", "gdt", "baidu", true},
        // the first line that applies wins, even an "all" before the channel's own
        {"null\nother.1=banner_gdt\nall=full_gdt\nbaidu.280=banner_gdt;full_baidu", "baidu", "gdt", true},
        // an unknown banner network means no banners; interstitials stay on baidu
        {"all=banner_admob", "admob", "baidu", false},
        // lines without "=" are skipped
        {"baidu.280\nbaidu.280=banner_baidu;full_baidu;video_gdt", "baidu", "baidu", false},
    };
    for (auto& c : cases) {
        core::Singletons::releaseAll();
        // gdtKeys holds a single group, so the weighted draw can only pick that one. Whether
        // gdtKeyGroup equals it therefore tells if the text was read, which happens when either
        // the banner or the interstitial network is gdt.
        auto& p = apply({{"adsCpmfogMultiPlatform", c.text}, {"gdtKeys", "picked_b_c=1"}});
        EXPECT_EQ(p.bannerConfig, c.banner) << c.text;
        EXPECT_EQ(p.fullConfig, c.full) << c.text;
        EXPECT_EQ(p.gdtKeyGroup == "picked_b_c", c.gdtKeysRead) << c.text;
    }
}

TEST_F(Params, GdtKeyGroupsByWeight) {
    int first = 0, second = 0;
    for (int i = 0; i < 800; ++i) {
        // Each round needs a new manager, so that the group comes from a new draw and is not left
        // from the last one.
        core::Singletons::releaseAll();
        auto& p = apply({{"adsCpmfogMultiPlatform", "all=full_gdt"}, {"gdtKeys", "a_1_1=1\nb_2_2=3"}});
        first += p.gdtKeyGroup == "a_1_1";
        second += p.gdtKeyGroup == "b_2_2";
    }
    // A draw that picked neither group would make the sum fall short.
    EXPECT_EQ(first + second, 800);
    // Weights 1 and 3 give about 200 and 600 of the 800 draws. The tolerance accepts a second
    // count from 565 to 626.
    EXPECT_NEAR(static_cast<double>(second) / first, 3.0, 0.6);
    core::Singletons::releaseAll();
    // With a total weight of zero there is nothing to draw by, and the last group is taken.
    auto& p = apply({{"adsCpmfogMultiPlatform", "all=full_gdt"}, {"gdtKeys", "a_1_1=0\nb_2_2=0\nc_3_3=0"}});
    EXPECT_EQ(p.gdtKeyGroup, "c_3_3");
}

// Fractions are cut towards zero, so -3.7 gives -3. Spaces around a number are accepted, but other
// text after it, as in "12px", makes the whole value 0 and not 12.
TEST_F(Params, NumbersAreCutAndNonNumbersGiveZero) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"2500.9", 2500}, {"-3.7", -3}, {" 40 ", 40}, {"abc", 0}, {"", 0}, {"12px", 0}, {"1e3", 1000}};
    for (auto& c : cases) EXPECT_EQ(RemoteParamsManager::toInt(c.text), c.value) << c.text;
    auto& p = apply({{"bannerDelay", "1500.5"}, {"fullAdDelay", "soon"}, {"isShowAd", "TRUE"}});
    EXPECT_EQ(p.bannerDelay, 1500);
    EXPECT_EQ(p.fullAdDelay, 0);
    EXPECT_FALSE(p.isShowAd) << "only the text \"true\" is true";
}

TEST_F(Params, TheOperatorsFileIsFetchedAndKeptForAStartWithoutNetwork) {
    // The number is held as text and isShowMore as a real boolean; both forms must reach the
    // manager.
    remotetest::spit(root / "static" / "params.json",
                     R"({"fullAdDelay":"2500","fullConfig":"x","spread":"1||A||http://h/p.png||null","isShowMore":false})");
    serve();
    boot();
    TavrelClient::I().source = base() + "/params.json";
    RemoteParamsManager::I().init("k");
    ASSERT_TRUE(stepUntil([] { return TavrelClient::I().fetched(); }));
    // A finished fetch only fills the client. The manager's fields change when this call reads
    // them.
    RemoteParamsManager::I().configParamsUpdateSuccess();
    EXPECT_EQ(RemoteParamsManager::I().fullAdDelay, 2500);
    EXPECT_EQ(RemoteParamsManager::I().spread, "1||A||http://h/p.png||null");
    EXPECT_FALSE(RemoteParamsManager::I().isShowMore);

    // Second start: the server is gone; the kept copy gives the same values.
    server.reset();
    core::Singletons::releaseAll();
    runtime.reset();
    boot();
    TavrelClient::I().source = "http://127.0.0.1:9/params.json";
    RemoteParamsManager::I().init("k");
    // Gives the fetch from the dead address time to fail before the values are read.
    runtime->runFor(3000);
    RemoteParamsManager::I().configParamsUpdateSuccess();
    // Proves that the values below come from the kept copy and not from a fetch.
    EXPECT_FALSE(TavrelClient::I().fetched());
    EXPECT_EQ(RemoteParamsManager::I().fullAdDelay, 2500);
    EXPECT_FALSE(RemoteParamsManager::I().fixGame);
}

TEST_F(Params, AFileThatIsNotAnObjectChangesNothing) {
    std::map<std::string, std::string> v;
    EXPECT_FALSE(TavrelClient::parse("[1,2]", v));
    EXPECT_FALSE(TavrelClient::parse("{broken", v));
    // Numbers and booleans become text, and the array member is left out without failing the file.
    // The exact comparison below would also show anything left in the map by the two failed calls.
    ASSERT_TRUE(TavrelClient::parse(R"({"a":"x","b":3,"c":true,"d":[1]})", v));
    EXPECT_EQ(v, (std::map<std::string, std::string>{{"a", "x"}, {"b", "3"}, {"c", "true"}}));
}

}  // namespace
