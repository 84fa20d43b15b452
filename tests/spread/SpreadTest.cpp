// The cross-promotion on a headless runtime, pictures from the real kelvanto-rankd's static folder.
#include <nlohmann/json.hpp>

#include "../remote/RemoteFixture.h"
#include "runtime/Device.h"
#include "runtime/Stage.h"
#include "spread/SpreadManager.h"
#include "spread/display/Black.h"
#include "spread/display/BoxSpread.h"
#include "spread/event/SpreadEvent.h"

using spread::BoxSpread;
using spread::SpreadEvent;
using spread::SpreadManager;

namespace {

// Runs the promotion from its text of entries to the picture on the stage: init() fills gameDict,
// show() picks an entry and loads its picture over HTTP, and the outcome comes back as events that
// the fixture records in order. Loading needs frames, so tests step the runtime until the expected
// event arrives. The daily count passes through sprxx.sav and the fixture's `day`, and a save a
// test needs must be written before start(), since init() reads it. The picture cache outlives a
// single box, so it is emptied around each test.
class Spread : public remotetest::RemoteFixture {
protected:
    std::vector<std::string> events;
    // Matches the "date" in the saves below; changing it during a test moves the manager to
    // another day.
    int day = 12;
    void SetUp() override {
        RemoteFixture::SetUp();
        spread::ImageLoader::cache().clear();
        // The shapes matter: a.png is 2:1 for the layout sums, b.png is square, and huge.png is
        // too wide for the loader to accept.
        remotetest::spit(root / "static" / "promo" / "a.png", remotetest::picturePng(1000, 500));
        remotetest::spit(root / "static" / "promo" / "b.png", remotetest::picturePng(500, 500));
        remotetest::spit(root / "static" / "promo" / "huge.png", remotetest::picturePng(4200, 8));
        serve();
    }
    void TearDown() override {
        spread::ImageLoader::cache().clear();
        RemoteFixture::TearDown();
    }
    // The second line has a blank before its id and after its link; parsing must still find entry
    // 7 and still treat its link as "null".
    std::string entries(const std::string& link3 = "https://example.org/app3", const std::string& link7 = "null") {
        return "3||三号||" + base() + "/promo/a.png||" + link3 + "\n 7||七号||" + base() + "/promo/b.png||" + link7 + " \n";
    }
    SpreadManager& start(const std::string& data, int perDay = -1, int w = 1280, int h = 800) {
        if (!runtime) boot("android-tablet", w, h);
        auto& m = SpreadManager::I();
        // Set before init(), which compares the saved date with today. The lambda reads `day` at
        // each call, so later changes count too.
        m.today = [this] { return day; };
        // Listening starts before init() so that INIT_COMPLETE cannot be missed. Call start() once
        // per test, or the listeners are added twice.
        for (const char* t : {SpreadEvent::INIT_COMPLETE, SpreadEvent::SHOW_IMAGE_SUCCESS, SpreadEvent::LOAD_IMAGE_ERROR,
                              SpreadEvent::CLOSE_IMAGE, SpreadEvent::CLICK_IMAGE})
            m.addEventListener(t, [this](rt::Event& e) { events.push_back(e.type); });
        m.init(runtime->stagePtr(), nullptr, data, perDay);
        EXPECT_TRUE(stepUntil([&] { return !events.empty(); }, 5));
        return m;
    }
    // Looks at the last event only, so it returns at once if an earlier success is still the
    // latest one.
    bool shown() { return stepUntil([&] { return !events.empty() && events.back() == SpreadEvent::SHOW_IMAGE_SUCCESS; }); }
    // Exceptions are off: a missing or broken save gives a discarded value, which equals no
    // object, so a comparison fails instead of throwing.
    nlohmann::json saved() {
        std::ifstream f(root / "storage" / "sprxx.sav");
        return nlohmann::json::parse(f, nullptr, false);
    }
    // Press and release each get a frame of their own.
    void tapAt(float x, float y) {
        runtime->stage().pointerDown(x, y);
        runtime->step();
        runtime->stage().pointerUp(x, y);
        runtime->step();
    }
};

TEST_F(Spread, ParsesLinesAndStartsActive) {
    auto& m = start(entries());
    EXPECT_EQ(events, std::vector<std::string>{SpreadEvent::INIT_COMPLETE});
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.gameDict.size(), 2u);
    EXPECT_EQ(m.gameDict[7].gameName, "七号");
    EXPECT_EQ(m.gameDict[3].gameUrl, "https://example.org/app3");
    spread::SpreadVO vo;
    // The id decides whether a line is valid: missing fields come out empty, but a full line with
    // a non-numeric id is refused.
    ASSERT_TRUE(spread::SpreadVO::parse("5||short", vo));
    EXPECT_EQ(vo.imgUrl, "");
    EXPECT_EQ(vo.gameUrl, "");
    EXPECT_FALSE(spread::SpreadVO::parse("five||x||y||z", vo));
}

TEST_F(Spread, AnUnparsableTextLeavesItInactive) {
    // The first line is well formed; the one bad line is enough to make the manager inactive, and
    // then even a forced show is refused.
    auto& m = start("3||a||b||c\nnot a line");
    EXPECT_EQ(events, std::vector<std::string>{SpreadEvent::INIT_COMPLETE}) << "the save is still read";
    EXPECT_FALSE(m.ok());
    m.show(0, true);
    EXPECT_FALSE(m.isShow);
    EXPECT_FALSE(m.allowShow());
}

TEST_F(Spread, AForcedShowPicksEitherEntryAndIsNotCountedOnTheSameDay) {
    remotetest::spit(root / "storage" / "sprxx.sav", R"({"showCount":2,"date":12})");
    auto& m = start(entries());
    EXPECT_EQ(m.showCount, 2);
    int three = 0, seven = 0;
    // Id 0 is not in the dictionary, so an entry is drawn at random. Each round must hide again,
    // because a show while the box is open is ignored.
    for (int i = 0; i < 200; ++i) {
        m.show(0, true);
        ASSERT_TRUE(m.isShow);
        three += m.box()->vo.id == 3;
        seven += m.box()->vo.id == 7;
        m.hide();
    }
    EXPECT_EQ(three + seven, 200);
    // 200 even draws have a standard deviation of about 7, so a margin of 30 is over four
    // deviations and chance hardly ever breaks it.
    EXPECT_NEAR(three, 100, 30);
    EXPECT_EQ(m.showCount, 2);
    EXPECT_EQ(saved(), nlohmann::json({{"showCount", 2}, {"date", 12}}));
    m.show(7, true);
    EXPECT_EQ(m.box()->vo.id, 7) << "a known id is shown itself";
}

TEST_F(Spread, TheFirstShowOfANewDayIsWrittenAsOneEvenWhenForced) {
    remotetest::spit(root / "storage" / "sprxx.sav", R"({"showCount":4,"date":11})");
    auto& m = start(entries(), 5);
    EXPECT_EQ(m.showCount, 0) << "another day: the stored count is dropped";
    // init() drops the count but leaves the old date, so the next show still sees a new day: it
    // sets the count to 1 and saves date 12.
    EXPECT_EQ(m.date, 11);
    m.show(0, true);
    EXPECT_EQ(m.showCount, 1);
    EXPECT_EQ(saved(), nlohmann::json({{"showCount", 1}, {"date", 12}}));
}

TEST_F(Spread, ALimitOfZeroForbidsCountedShowsOnly) {
    auto& m = start(entries(), 0);
    EXPECT_FALSE(m.allowShow());
    m.show(3);
    EXPECT_FALSE(m.isShow);
    m.show(3, true);
    EXPECT_TRUE(m.isShow);
}

TEST_F(Spread, CountedShowsStopAtTheDailyLimit) {
    auto& m = start(entries(), 2);
    // The count goes 1, 2, and the third show is refused, which makes its hide() a no-op.
    for (int i = 0; i < 3; ++i) {
        m.show(3);
        m.hide();
    }
    EXPECT_EQ(m.showCount, 2);
    EXPECT_FALSE(m.allowShow());
    // No new init() is needed; the show itself notices the new day and replaces the 2 with 1.
    day = 13;
    m.show(3, true);
    EXPECT_EQ(saved()["showCount"], 1) << "a new day starts again";
}

TEST_F(Spread, ButtonScaleFollowsTheStage) {
    // The scale is not proportional to the width: 1280 is 1.6 times 800 but gets 1.5.
    EXPECT_FLOAT_EQ(BoxSpread::btnScaleFor(1280, 800), 1.5f);
    EXPECT_FLOAT_EQ(BoxSpread::btnScaleFor(800, 480), 1.0f);
    EXPECT_FLOAT_EQ(BoxSpread::btnScaleFor(1024, 768), 1.2f);
}

TEST_F(Spread, ThePictureIsFittedAndTheCloseButtonSitsOnItsCorner) {
    auto& m = start(entries());
    m.show(3, true);
    auto box = m.box();
    EXPECT_FALSE(box->visible()) << "invisible while the picture loads";
    ASSERT_TRUE(shown());
    EXPECT_TRUE(box->visible());
    // The 1000x500 picture scales by min(1280 / 1000, 800 / 500) = 1.28 to 1280x640, which leaves
    // (800 - 640) / 2 = 80 above it.
    EXPECT_FLOAT_EQ(box->loader->scaleX * 1000, 1280);
    EXPECT_FLOAT_EQ(box->loader->scaleY * 500, 640);
    EXPECT_FLOAT_EQ(box->loader->x, 0);
    EXPECT_FLOAT_EQ(box->loader->y, 80);
    // The inset of 30 grows with the button: 30 x 1.5 = 45 in from the picture's top right corner,
    // so (1235, 125).
    EXPECT_FLOAT_EQ(box->close_btn->x, 1280 - 30 * 1.5f);
    EXPECT_FLOAT_EQ(box->close_btn->y, 80 + 30 * 1.5f);
    EXPECT_FLOAT_EQ(box->close_btn->scaleX, 1.5f);
    // On top of the display root: the black layer, then the box.
    auto& st = runtime->stage();
    EXPECT_EQ(st.getChildAt(st.numChildren() - 1), box->skin);
    EXPECT_EQ(st.getChildAt(st.numChildren() - 2), m.black());
    EXPECT_FLOAT_EQ(m.black()->alpha, 1);
}

TEST_F(Spread, ASecondShowAndAHideWhenNotShownDoNothing) {
    auto& m = start(entries());
    m.hide();
    EXPECT_FALSE(m.isShow);
    m.show(3, true);
    ASSERT_TRUE(shown());
    const int children = runtime->stage().numChildren();
    const auto n = events.size();
    m.show(7, true);
    EXPECT_EQ(m.box()->vo.id, 3);
    EXPECT_EQ(runtime->stage().numChildren(), children);
    // A few frames give a wrongly started load the chance to report before the events are counted.
    runtime->runFrames(5);
    EXPECT_EQ(events.size(), n);
}

TEST_F(Spread, ACachedPictureShowsAtOnceWithoutARequest) {
    auto& m = start(entries());
    m.show(3, true);
    ASSERT_TRUE(shown());
    const int requests = m.box()->loader->requests;
    m.hide();
    events.clear();
    m.show(3, true);
    // No frame has run since show(), so with a cached picture the event comes before the call
    // returns; listeners must be in place by then.
    EXPECT_EQ(events, std::vector<std::string>{SpreadEvent::SHOW_IMAGE_SUCCESS}) << "inside the call";
    EXPECT_EQ(m.box()->loader->requests, requests);
    EXPECT_FALSE(runtime->http().busy());
}

TEST_F(Spread, TapsOnThePictureAndTheCloseButton) {
    auto& m = start(entries());
    m.show(7, true);
    ASSERT_TRUE(shown());
    // The square picture fills 800x800 in the middle of the stage, so this point lies on it and
    // well away from the close button.
    tapAt(640, 400);
    EXPECT_EQ(events.back(), SpreadEvent::CLICK_IMAGE);
    EXPECT_EQ(runtime->device().lastOpenedURL(), "") << "\"null\" opens nothing";
    EXPECT_TRUE(m.isShow) << "the box stays open";
    // The button's position serves as a stage point, which holds only while the box is neither
    // moved nor scaled.
    tapAt(m.box()->close_btn->x, m.box()->close_btn->y);
    EXPECT_EQ(events.back(), SpreadEvent::CLOSE_IMAGE);
    EXPECT_FALSE(m.isShow);
    EXPECT_FALSE(m.box()->skin->parent());
    EXPECT_FALSE(m.black()->parent());

    m.show(3, true);
    // The last event is CLOSE_IMAGE here, so this really waits for the second picture.
    ASSERT_TRUE(shown());
    tapAt(640, 400);
    EXPECT_EQ(runtime->device().lastOpenedURL(), "https://example.org/app3");
}

TEST_F(Spread, AMissingOrOversizedPictureClosesTheBoxAndSaysSo) {
    for (const char* name : {"missing.png", "huge.png"}) {
        auto& m = SpreadManager::exists() ? SpreadManager::I() : start(entries());
        // Drops INIT_COMPLETE or the previous turn's error, either of which would end the wait
        // below at once.
        events.clear();
        m.gameDict[9] = spread::SpreadVO{9, "x", base() + "/promo/" + name, "null"};
        m.show(9, true);
        ASSERT_TRUE(stepUntil([&] { return !events.empty(); })) << name;
        EXPECT_EQ(events.back(), SpreadEvent::LOAD_IMAGE_ERROR) << name;
        // The failed load must also reset isShow, or the next turn's show would be ignored.
        EXPECT_FALSE(m.isShow);
        EXPECT_FALSE(m.black()->parent()) << "the black layer goes with it";
    }
}

TEST_F(Spread, ASaveThatIsNotJsonLeavesItInactive) {
    // The entries are valid, so the broken save alone keeps the manager inactive; having no save
    // at all is fine, as the other tests show.
    remotetest::spit(root / "storage" / "sprxx.sav", "garbage");
    auto& m = start(entries());
    EXPECT_EQ(events, std::vector<std::string>{SpreadEvent::INIT_COMPLETE});
    EXPECT_FALSE(m.ok());
}

}  // namespace
