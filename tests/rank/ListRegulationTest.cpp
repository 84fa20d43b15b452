// The inertial list on the virtual clock: tap against drag, the throw taken from the last 350 ms,
// friction, spring-back, the page step, and the list around the player.
#include <cmath>

#include "RankUiFixture.h"
#include "rank/list/ListBoard.h"
#include "rank/list/ListRegulation.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"

using namespace rank;

namespace {

constexpr float ROW = 50;  // rows 300 x 50, one under the other

class Row : public UIBase {
public:
    int taps = 0;
    Row() : UIBase(std::make_shared<rt::Container>()) {
        auto s = std::make_shared<rt::Shape>();
        s->fillRect(0, 0, 300, ROW, 0xffcc33);
        skin_->addChild(s);
        addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { ++taps; });
    }
};

class ListTest : public ranktest::RankUiFixture {
protected:
    std::shared_ptr<rt::Container> skin;
    std::unique_ptr<ListRegulation> list;

    void make(int total, int show, float speedIndex = 2, float friction = 0.7f, float bounce = 1.1f) {
        boot();
        skin = std::make_shared<rt::Container>();
        runtime->stage().addChild(skin);
        list = std::make_unique<ListRegulation>(skin);
        list->stage2 = runtime->stagePtr();
        list->itemClass = [] { return std::make_shared<Row>(); };
        list->totalItemCount = total;
        list->showItemCount = show;
        list->itemDistance = ROW;
        list->speedIndex = speedIndex;
        list->frictionIndex = friction;
        list->bounceIndex = bounce;
        list->initItem();
        runtime->step();
    }
    void TearDown() override {
        list.reset();
        RankUiFixture::TearDown();
    }
    std::shared_ptr<Row> row(int i) { return std::static_pointer_cast<Row>(list->itemList()[static_cast<std::size_t>(i)]); }
    int totalTaps() {
        int n = 0;
        for (std::size_t i = 0; i < list->itemList().size(); ++i) n += row(static_cast<int>(i))->taps;
        return n;
    }
    // A drag along y from `y0`, `perFrame` pixels each frame for `frames` frames; released
    // after `restFrames` more frames without moving.
    void drag(float y0, float perFrame, int frames, int restFrames = 0) {
        auto& s = runtime->stage();
        s.pointerDown(150, y0);
        float y = y0;
        for (int i = 0; i < frames; ++i) {
            runtime->step();
            y += perFrame;
            s.pointerMove(150, y);
        }
        for (int i = 0; i < restFrames; ++i) runtime->step();
        s.pointerUp(150, y);
    }
};

TEST_F(ListTest, TenPixelsIsATapElevenIsADragAndItsTapIsSwallowed) {
    struct Case {
        float travel;
        int taps;
    };
    for (const Case c : {Case{0, 1}, Case{10, 1}, Case{11, 0}, Case{-11, 0}, Case{30, 0}}) {
        SCOPED_TRACE(c.travel);
        make(20, 5);
        auto& s = runtime->stage();
        s.pointerDown(150, 120);
        s.pointerMove(150, 120 + c.travel);
        s.pointerUp(150, 120 + c.travel);
        EXPECT_EQ(totalTaps(), c.taps);
        // The tap after a drag is not swallowed too.
        runtime->runFrames(30);
        tapAt(150, 120);
        EXPECT_EQ(totalTaps(), c.taps + 1);
        list.reset();
        core::Singletons::releaseAll();
        runtime.reset();
    }
}

TEST_F(ListTest, TheThrowSpeedComesFromTheDragSpeed) {
    // px per frame -> px per ms = px / (1000/24); throw = round3(v * speedIndex * 20) * 4.
    for (float perFrame : {-20.0f, -5.0f, 3.0f}) {
        SCOPED_TRACE(perFrame);
        make(100, 5);
        drag(200, perFrame, 12);
        const double v = perFrame / (1000.0 / 24.0) * 2;
        EXPECT_NEAR(list->throwSpeed(), std::round(v * 20 * 1000) / 1000 * 4, 1e-3);
        // Friction: each frame the list moves by the speed and the speed falls to 0.7 of it.
        const float at = list->position(), s0 = list->throwSpeed();
        runtime->step();
        if (perFrame < 0) {  // inside the range: no spring-back in play
            EXPECT_NEAR(list->position(), at + s0, 1e-3);
            EXPECT_NEAR(list->throwSpeed(), s0 * 0.7f, 1e-4);
        }
        list.reset();
        core::Singletons::releaseAll();
        runtime.reset();
    }
}

TEST_F(ListTest, APointerThatRestedMoreThan350msBeforeTheReleaseDoesNotThrow) {
    struct Case {
        int restFrames;
        bool thrown;
    };
    // 4 frames are 167 ms (the window still holds moving samples), 9 frames 375 ms.
    for (const Case c : {Case{0, true}, Case{4, true}, Case{9, false}, Case{24, false}}) {
        SCOPED_TRACE(c.restFrames);
        make(100, 5);
        drag(220, -15, 6, c.restFrames);
        EXPECT_EQ(list->throwSpeed() != 0, c.thrown);
        list.reset();
        core::Singletons::releaseAll();
        runtime.reset();
    }
}

TEST_F(ListTest, AFlickPastTheEndRunsOnAndIsPulledBackExactlyToTheEnd) {
    make(20, 5);
    const float low = -(20 - 5) * ROW;
    drag(240, -40, 20);  // 800 px up: beyond the lower end while pressed
    EXPECT_LT(list->position(), low);
    float deepest = list->position();
    for (int i = 0; i < 48; ++i) {
        runtime->step();
        deepest = std::min(deepest, list->position());
    }
    EXPECT_LT(deepest, low - 1);
    EXPECT_EQ(list->position(), low);
    EXPECT_EQ(list->throwSpeed(), 0);
    // And past the start.
    drag(100, 30, 32);
    for (int i = 0; i < 48; ++i) runtime->step();
    EXPECT_EQ(list->position(), 0);
}

TEST_F(ListTest, APressStopsAMovingListAtOnce) {
    make(100, 5);
    drag(200, -30, 8);
    runtime->step();
    ASSERT_NE(list->throwSpeed(), 0);
    runtime->stage().pointerDown(150, 100);
    const float at = list->position();
    runtime->runFrames(5);
    EXPECT_EQ(list->throwSpeed(), 0);
    EXPECT_EQ(list->position(), at);
    runtime->stage().pointerUp(150, 100);
}

TEST_F(ListTest, AListThatFitsItsViewNeitherDragsNorThrows) {
    make(5, 5);
    drag(200, -25, 6);
    EXPECT_EQ(list->position(), 0);
    runtime->runFrames(10);
    EXPECT_EQ(list->position(), 0);
}

TEST_F(ListTest, OnlyTheRowsOfTheViewAndOneEachSideAreInTheTree) {
    make(30, 5);
    EXPECT_EQ(list->inContainer(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    list->defaultSelect(10);
    runtime->step();
    EXPECT_EQ(list->inContainer(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(list->container()->numChildren(), 7);
    list->defaultSelect(29);  // clamped to the end
    runtime->step();
    EXPECT_EQ(list->position(), -25 * ROW);
    EXPECT_EQ(list->inContainer(), (std::vector<int>{25, 26, 27, 28, 29, 30}));
}

class AroundMeTest : public ranktest::RankUiFixture {};

TEST_F(AroundMeTest, TheListAroundThePlayerOpensOnTheirRowClampedToTheEnd) {
    struct Case {
        int mine;  // 1-based row of the player
        int firstInView, lastInView;
    };
    for (const Case c : {Case{15, 15, 19}, Case{19, 16, 20}, Case{2, 2, 6}}) {
        SCOPED_TRACE(c.mine);
        boot();
        // A template of five rows 60 px apart; with the tabs hidden all five are used.
        auto skin = std::make_shared<rt::Container>();
        for (int i = 1; i <= 5; ++i) {
            auto t = std::make_shared<rt::Container>();
            t->name = "item" + std::to_string(i);
            t->y = (i - 1) * 60.0f;
            skin->addChild(t);
        }
        runtime->stage().addChild(skin);
        {
        ListBoard board(skin);
        EXPECT_EQ(board.itemDistance, 60);
        EXPECT_FALSE(board.landscape);
        EXPECT_EQ(skin->numChildren(), 0);
        ListBoardData d;
        d.boardID = 1;
        for (int r = 1; r <= 20; ++r) {
            SRank s;
            s.rank = r;
            s.playerId = std::to_string(100 + r);
            s.playerName = "p" + std::to_string(r);
            d.ranks.push_back(s);
        }
        d.myRank = d.ranks[static_cast<std::size_t>(c.mine - 1)];
        d.aroundMe = true;
        d.tabsHidden = true;
        board.setData(d);
        std::vector<int> inView;
        for (std::size_t i = 0; i < board.itemList().size(); ++i)
            if (board.inView(board.itemList()[i])) inView.push_back(static_cast<int>(i) + 1);
        ASSERT_FALSE(inView.empty());
        EXPECT_EQ(inView.front(), c.firstInView);
        EXPECT_EQ(inView.back(), c.lastInView);
        // The tabs shown take the template's last row.
        d.tabsHidden = false;
        d.aroundMe = false;
        board.setData(d);
        EXPECT_EQ(board.showItemCount, 4);
        EXPECT_EQ(board.position(), 0);
        }
        core::Singletons::releaseAll();
        runtime.reset();
    }
}

}  // namespace
