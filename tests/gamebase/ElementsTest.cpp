// Elements on their own: scores, clocks, effects, flies, buttons, dragging, heartbeats, the
// process, the sound player and element release.
#include <cmath>
#include <set>

#include "FwFixture.h"
#include "gamebase/GameManager.h"
#include "gamebase/display/effect/EffectRight.h"
#include "gamebase/display/effect/EffectStar.h"
#include "gamebase/display/effect/FlyScore.h"
#include "gamebase/display/effect/FlyScore2.h"
#include "gamebase/display/gameBox/BoxButton.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/Clock2.h"
#include "gamebase/display/ui/DragBase.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UIScore.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/Heartbeat.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/utils/Process.h"
#include "runtime/Shape.h"

using namespace gamebase;

namespace {

// Puts gamebase elements on a stage, moves time on with frames(n) and input with pointer calls,
// then checks what comes out: glyph frames, positions, channel volumes and callbacks. The elements
// hang in one holder container, and Process is started up front because it calls the handlers that
// ticks and heartbeats depend on. Pools, the event dispatcher and the sound player are reached
// through static calls, so the elements of a test share them. Many expected numbers rest on 24
// frames to a second: 12 frames are 500 ms.
class Elements : public fwtest::FwFixture {
protected:
    void SetUp() override {
        FwFixture::SetUp();
        holder = std::make_shared<rt::Container>();
        stage().addChild(holder);
        // A stopped Process calls none of its handlers, so heartbeats and updates would stand
        // still without this.
        Process::I()->start();
    }
    // Frames of the glyphs a score shows, left to right, and their x positions.
    static std::vector<int> glyphFrames(const UIScore& s) {
        std::vector<int> out;
        // Digits 1 to 9 are on the frame of their own number, 0 is on frame 10 and the minus on
        // frame 12. The static cast relies on each child being a Clip.
        for (auto& c : s.digits()->children()) out.push_back(std::static_pointer_cast<rt::Clip>(c)->currentFrame());
        return out;
    }
    static std::vector<float> glyphXs(const UIScore& s) {
        std::vector<float> out;
        for (auto& c : s.digits()->children()) out.push_back(c->x);
        return out;
    }
    std::shared_ptr<rt::Container> holder;
};

TEST_F(Elements, ScoreGlyphsPaddingAndFrames) {
    struct Case {
        int v;
        unsigned len;
        std::vector<int> frames;
    };
    // The length is compared with the text including its sign. "-5" has two characters, fewer than
    // 3, and gets zeros up to three digits behind the sign; "-15" already has three and stays as
    // it is. A length of 0 pads nothing.
    const std::vector<Case> cases = {
        {0, 0, {10}},
        {-5, 3, {12, 10, 10, 5}},
        {-15, 3, {12, 1, 5}},
        {7, 2, {10, 7}},
        {1234567890, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {42, 2, {4, 2}},
    };
    // One score takes all the rows, so each call must also clear the glyphs of the row before,
    // such as going from ten glyphs down to two.
    UIScore s(holder);
    for (auto& c : cases) {
        s.setScore(c.v, c.len);
        EXPECT_EQ(glyphFrames(s), c.frames) << c.v << " len " << c.len;
        EXPECT_EQ(s.score(), c.v);
    }
    EXPECT_EQ(UIScore::text(-5, 3), "-005");
    EXPECT_EQ(UIScore::text(7, 2), "07");
}

TEST_F(Elements, ScoreAlignment) {
    UIScore s(holder);
    s.setScore(123);
    // Centred by default with glyphs 25 apart: three of them lie at -25, 0 and 25.
    EXPECT_EQ(glyphXs(s), (std::vector<float>{-25, 0, 25}));
    s.align = UIScore::ALIGN_RIGHT;
    s.spacing = 30;
    // Another setScore lays the glyphs out with the new fields. Aligned right and 30 apart, the
    // last glyph is at 0 and the first of three at -60; aligned left, the first is at 0.
    s.setScore(123);
    EXPECT_EQ(glyphXs(s), (std::vector<float>{-60, -30, 0}));
    s.align = UIScore::ALIGN_LEFT;
    s.setScore(45);
    EXPECT_EQ(glyphXs(s), (std::vector<float>{0, 30}));
}

TEST_F(Elements, ScoreGlyphsComeBackFromThePool) {
    UIScore s(holder, "b_num1");
    s.setScore(888);
    // Kept as a bare address for comparison only; the glyph itself goes through the pool in the
    // next call.
    auto first = s.digits()->getChildAt(0).get();
    s.setScore(8);
    EXPECT_EQ(s.digits()->numChildren(), 1);
    EXPECT_EQ(s.digits()->getChildAt(0).get(), first);  // the last glyph put back is taken first
    // Three glyphs went back and one was taken out again, which leaves two. The pool's key is
    // "glyph:" and the art's name.
    EXPECT_EQ(GameObjectPool::size("glyph:b_num1"), 2u);
    s.destory();
    EXPECT_FALSE(s.digits()->parent());
}

TEST_F(Elements, CountShowsOnlyWholeValuesAndEndsExactly) {
    UIScore s(holder);
    s.setScore(0);
    // The third argument asks for a count instead of a jump; it has reached 100 within the 30
    // frames below.
    s.setScore(100, 0, true, 1);
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        seen.push_back(s.score());
        // Checked on each frame, because a glyph left over from an earlier value would show only
        // in passing.
        ASSERT_EQ(glyphFrames(s).size(), std::to_string(s.score()).size());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(glyphFrames(s), (std::vector<int>{1, 10, 10}));
    // A new value replaces a count in progress.
    s.setScore(0, 0, true, 1);
    frames(3);
    // The count down from 100 to 0 is three frames old here. If the plain call did not cancel it,
    // its remaining steps would write over the 7.
    s.setScore(7);
    frames(30);
    EXPECT_EQ(s.score(), 7);
}

TEST_F(Elements, ClockExpiresAfter2400RunningTicksOnItsLastFrame) {
    auto clock = construct<Clock>(runtime().art().create("b_ready"));
    holder->addChild(clock->content());
    clock->totalTime = 100;
    int over = 0;
    GameEventDispatcher::I()->addListener(GameEvent::TIME_OVER, [&](GameEvent&) { ++over; });
    clock->startTimer();
    frames(2399);
    EXPECT_EQ(over, 0);
    // curTime counts whole seconds that have run: 2399 / 24 is 99.96, so 99. The next tick
    // completes second 100 and ends the clock.
    EXPECT_EQ(clock->curTime(), 99);
    frames(1);
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(clock->isOver());
    EXPECT_EQ(clock->currentFrame(), clock->totalFrames());
    frames(48);
    EXPECT_EQ(over, 1);  // stopped itself
}

TEST_F(Elements, ClockCarriesPartSecondsOverAStopAndGivesTimeBack) {
    auto clock = construct<Clock>(runtime().art().create("b_ready"));
    clock->totalTime = 100;
    clock->startTimer();
    frames(12);
    clock->stopTimer();
    frames(100);
    clock->startTimer();
    frames(12);
    // 12 ticks before the stop and 12 after it make 24, one second. The 100 frames in between do
    // not count.
    EXPECT_EQ(clock->curTime(), 1);
    clock->setCurTime(15);
    // Adding time takes it off the time already run: 15 - 20 would be -5, and the result is held
    // at 0. The upper end is held too, as 500 becomes 100 below.
    clock->addTime(20);
    EXPECT_EQ(clock->curTime(), 0);
    clock->setCurTime(50);
    EXPECT_EQ(clock->currentFrame(), 40);  // half of 80 frames
    clock->setCurTime(500);
    EXPECT_EQ(clock->curTime(), 100);
}

TEST_F(Elements, CountdownClockShowsMinutesAndTwoDigitSeconds) {
    auto skin = std::make_shared<rt::Clip>();
    auto min = std::make_shared<rt::Clip>();
    min->name = "min";
    auto sec = std::make_shared<rt::Clip>();
    sec->name = "sec";
    skin->addChild(min);
    skin->addChild(sec);
    // The clock finds its two places by the child names "min" and "sec" in the skin.
    auto c = construct<Clock2>(skin);
    EXPECT_EQ(c->totalTime(), 100);
    // It starts at the full 100 seconds, shown as 1 and 40. The seconds are padded to two digits,
    // so 9 shows as 09, which is frames 10 and 9.
    EXPECT_EQ(glyphFrames(*c->minUIScore), (std::vector<int>{1}));
    EXPECT_EQ(glyphFrames(*c->secUIScore), (std::vector<int>{4, 10}));
    c->setCurTime(9);
    EXPECT_EQ(glyphFrames(*c->minUIScore), (std::vector<int>{10}));
    EXPECT_EQ(glyphFrames(*c->secUIScore), (std::vector<int>{10, 9}));
    // This sets the remaining time as well. From the 9 seconds set before, the clock would need
    // 216 ticks, yet it ends after 2 x 24 = 48.
    c->setTotalTime(2);
    int over = 0;
    GameEventDispatcher::I()->addListener(GameEvent::TIME_OVER, [&](GameEvent&) { ++over; });
    c->startTimer();
    frames(47);
    EXPECT_EQ(over, 0);
    frames(1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(c->curTime(), 0);

    // With the last argument true there is no minutes score, so its pointer is null and 75 seconds
    // show as 75, not as 1 and 15.
    auto only = construct<Clock2>(std::make_shared<rt::Clip>(), "b_num", 25, true);
    EXPECT_FALSE(only->minUIScore);
    only->setCurTime(75);
    EXPECT_EQ(glyphFrames(*only->secUIScore), (std::vector<int>{7, 5}));
}

TEST_F(Elements, PlayedEffectEndsTwoFramesBeforeItsLast) {
    auto e = GameObjectPool::getObject<EffectRight>();
    ASSERT_EQ(e->totalFrames(), 20);
    holder->addChild(e->content());
    int frameAtEnd = 0;
    // The frame is read inside the callback, since by the time the 30 frames are over the effect
    // has already left the stage.
    e->startEffect(1, [&] { frameAtEnd = e->currentFrame(); });
    frames(30);
    EXPECT_EQ(frameAtEnd, 18);
    EXPECT_FALSE(e->content()->parent());
}

TEST_F(Elements, DropEffectTakesThreeAndAHalfSecondsAndKeepsItsX) {
    auto e = GameObjectPool::getObject<EffectStar>();
    holder->addChild(e->content());
    e->setX(300);
    const double start = runtime().clock().now();
    double end = 0;
    e->startEffect(2, [&] { end = runtime().clock().now(); });
    EXPECT_EQ(e->y(), -100);
    frames(12);
    // Half a second brings it from above the screen to 384, the middle of the 768 high design
    // area.
    EXPECT_NEAR(e->y(), 384, 1);
    frames(24 * 4);
    // `end` stays 0 if the callback never ran, and the time difference below would then mean
    // nothing.
    ASSERT_GT(end, 0);
    EXPECT_NEAR(end - start, 3500, rt::Runtime::FRAME_MS * 1.5);
    EXPECT_EQ(e->x(), 300);
}

TEST_F(Elements, FadeEffectReturnsToItsPoolWithoutCallingBack) {
    auto e = GameObjectPool::getObject<EffectStar>();
    holder->addChild(e->content());
    int called = 0;
    e->startEffect(3, [&] { ++called; });
    // It stays fully opaque for two seconds and is gone within the third; the 2 frames added below
    // are slack.
    frames(24 * 2);
    EXPECT_EQ(e->alpha(), 1);
    frames(24 + 2);
    // With type 3 the callback passed in is dropped, so nothing may wait for it. The effect still
    // takes itself off the stage and goes back to its pool.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(e->content()->parent());
    EXPECT_EQ(GameObjectPool::size("gamebase::EffectStar"), 1u);
}

TEST_F(Elements, ScoreFlyShowsSignAndDigitsThenRisesAway) {
    auto fly = GameObjectPool::getObject<FlyScore>();
    fly->setData(-50);
    ASSERT_TRUE(fly->face()->sign);
    // The sign is a clip of its own, frame 1 for plus and frame 2 for minus, so the digits show 50
    // without a minus glyph.
    EXPECT_EQ(fly->face()->sign->currentFrame(), 2);
    EXPECT_TRUE(fly->face()->sign->visible);
    EXPECT_EQ(glyphFrames(*fly->face()->score), (std::vector<int>{5, 10}));
    fly->setData(30);
    EXPECT_EQ(fly->face()->sign->currentFrame(), 1);
    fly->hideSign();
    EXPECT_FALSE(fly->face()->sign->visible);
    // Without its sign the number moves to the middle, x 0.
    EXPECT_EQ(fly->face()->score_mc->x, 0);

    holder->addChild(fly->content());
    bool done = false;
    // Starts at y 500 and rises by 100, to 400. It grows from scale 0 to 1 in the first 12 frames,
    // and its end falls between frame 59 and frame 61.
    fly->run(rt::Point{400, 500}, 100, [&] { done = true; });
    EXPECT_EQ(fly->scaleX(), 0);
    frames(12);
    EXPECT_FLOAT_EQ(fly->scaleX(), 1);
    frames(47);
    EXPECT_FALSE(done);
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(fly->y(), 400, 0.5);
    EXPECT_FALSE(fly->content()->parent());
}

TEST_F(Elements, TravellingFlyStaysOpaqueAndLandsOnItsEnd) {
    auto fly = GameObjectPool::getObject<FlyScore2>();
    holder->addChild(fly->content());
    bool done = false;
    fly->run(rt::Point{100, 100}, rt::Point{900, 50}, [&] { done = true; });
    // Opacity is checked on each frame of the way, because a fade that came back to 1 would not
    // show at the end.
    for (int i = 0; i < 23; ++i) {
        frames(1);
        ASSERT_EQ(fly->alpha(), 1);
    }
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(fly->x(), 900, 0.5);
    EXPECT_NEAR(fly->y(), 50, 0.5);
}

TEST_F(Elements, ButtonLooksFollowItsFrames) {
    auto single = construct<UIButton>(std::make_shared<rt::Clip>());
    auto square = std::make_shared<rt::Shape>();
    // Gives the clip an area that a press at 50, 50 can hit.
    square->fillRect(0, 0, 100, 100, 0xff7a59);
    single->addChild(square);
    holder->addChild(single->content());
    stage().pointerDown(50, 50);
    // With a single frame there is no pressed or selected look to go to, so the button stays on
    // frame 1.
    EXPECT_EQ(single->currentFrame(), 1);
    stage().pointerUp(50, 50);
    single->setSelected(true);
    EXPECT_EQ(single->currentFrame(), 1);

    auto art = runtime().art().create("b_box");
    auto back = construct<BoxButton>(std::dynamic_pointer_cast<rt::Clip>(art->getChildByName("back_btn")));
    ASSERT_EQ(back->totalFrames(), 3);
    holder->addChild(art);
    // The bounds are used directly as pointer positions, so the presses below land in the middle
    // of the button wherever the art places it.
    rt::Rect r = back->content()->getBounds(nullptr);
    stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    // Frame 2 is the pressed look and frame 3 the selected one. A locked button shows frame 3 as
    // well, even when it is not selected.
    EXPECT_EQ(back->currentFrame(), 2);
    stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(back->currentFrame(), 1);
    back->setSelected(true);
    EXPECT_EQ(back->currentFrame(), 3);
    back->setSelected(false);
    back->setLock(true);
    EXPECT_EQ(back->currentFrame(), 3);
    int clicks = 0;
    back->onClick([&] { ++clicks; });
    // Locked: no input, the press goes to what lies below.
    EXPECT_FALSE(kvsupport::reaches(stage().hitTarget(r.x + r.width / 2, r.y + r.height / 2).get(), *back->content()));
    tapAt(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(clicks, 0);
    back->setLock(false);
    tap(*back->content());
    EXPECT_EQ(clicks, 1);
}

// The smallest element that can be dragged: a square of 100 to take hold of, and a count of the
// releases it is told about.
class Card : public DragBase {
public:
    Card() {
        auto s = std::make_shared<rt::Shape>();
        s->fillRect(0, 0, 100, 100, 0x9b7bff);
        content_->addChild(s);
    }
    int releases = 0;

protected:
    void releaseHandler() override {
        ++releases;
        // Passed on to DragBase, so that counting does not replace what a release normally does.
        DragBase::releaseHandler();
    }
};

TEST_F(Elements, DragStaysInsideTheDesignAreaAndAReleaseAnywhereEndsIt) {
    auto card = construct<Card>();
    holder->addChild(card->content());
    card->setPosition({400, 300});
    // Held 50 to the right of and below its corner. That offset lasts through the moves beyond the
    // edges, so a pointer at 300 later puts the card at 250.
    stage().pointerDown(450, 350);
    EXPECT_TRUE(card->dragging());
    stage().pointerMove(-900, -900);
    EXPECT_GE(card->x(), 0);
    EXPECT_GE(card->y(), 0);
    stage().pointerMove(5000, 5000);
    EXPECT_LE(card->x(), 1024);
    EXPECT_LE(card->y(), 768);
    stage().pointerMove(300, 200);
    EXPECT_NEAR(card->x(), 250, 0.5);  // the grab offset is kept, no centre snap
    stage().pointerUp(1000, 20);        // far from the card
    EXPECT_FALSE(card->dragging());
    EXPECT_EQ(card->releases, 1);
    const float x = card->x();
    // After the release the stage's pointer moves must no longer reach the card.
    stage().pointerMove(600, 600);
    EXPECT_EQ(card->x(), x);
}

TEST_F(Elements, DragBoundsAndGoingBack) {
    auto card = construct<Card>();
    holder->addChild(card->content());
    // The order is least x, greatest x, least y, greatest y. The pointer at 900 would take the
    // card to x 890, and it is held at 300.
    card->dragBounds = Bounds(100, 300, 100, 200);
    card->setPosition({150, 150});
    stage().pointerDown(160, 160);
    stage().pointerMove(900, 900);
    EXPECT_LE(card->x(), 300);
    EXPECT_LE(card->y(), 200);
    stage().pointerUp(900, 900);

    card->changeCanDrag(false);
    // Also undoes changeCanDrag(false). Without a point to return to, the card stays at x 300.
    card->goBack();  // no initPoint: only dragging comes back
    EXPECT_NEAR(card->x(), 300, 0.5);
    stage().pointerDown(card->x() + 5, card->y() + 5);
    EXPECT_TRUE(card->dragging());
    stage().pointerUp(card->x() + 5, card->y() + 5);

    card->initPoint = rt::Point{120, 110};
    // Now there is a way to go, and dragging stays off until the card has arrived; within 7 frames
    // it is at 120, 110 and can be taken hold of again.
    card->goBack();
    stage().pointerDown(card->x() + 5, card->y() + 5);
    EXPECT_FALSE(card->dragging());  // gliding: no drag
    stage().pointerUp(card->x() + 5, card->y() + 5);
    frames(7);
    EXPECT_NEAR(card->x(), 120, 0.5);
    EXPECT_NEAR(card->y(), 110, 0.5);
    stage().pointerDown(125, 115);
    EXPECT_TRUE(card->dragging());
    stage().pointerUp(125, 115);
}

TEST_F(Elements, HeartbeatFiresOnWholeFrameMultiplesAndSkipsPausedTicks) {
    int tick = 0;
    // Registered before the heartbeat, and handlers run in that order, so `tick` already holds the
    // current number when the heartbeat fires.
    Process::I()->addHandler([&] { ++tick; });
    std::vector<int> fired;
    Heartbeat hb(1, [&] { fired.push_back(tick); });
    frames(72);
    EXPECT_EQ(fired, (std::vector<int>{24, 48, 72}));
    fired.clear();
    // Ticks 73 to 77 count, 78 to 87 are paused, and the missing 19 of 24 follow: 87 + 19 = 106.
    // The pause keeps the ticks already counted.
    frames(5);
    hb.pause = true;
    frames(10);
    hb.pause = false;
    frames(24);
    EXPECT_EQ(fired, (std::vector<int>{106}));  // 10 ticks later than 96

    std::vector<int> every, never;
    Heartbeat zero(0, [&] { every.push_back(tick); });
    // 0.03 seconds is 0.72 of a frame, less than one whole tick, and does not fire at all. An
    // interval of exactly 0 fires on each tick.
    Heartbeat tiny(0.03, [&] { never.push_back(tick); });
    frames(3);
    EXPECT_EQ(every.size(), 3u);
    EXPECT_TRUE(never.empty());
}

TEST_F(Elements, HeartbeatReleasedInItsOwnHandlerIsAOneShot) {
    int runs = 0;
    std::unique_ptr<Heartbeat> hb;
    hb = std::make_unique<Heartbeat>(0.5, [&] {
        ++runs;
        // Destroys the heartbeat while its own handler runs, so this has to stay the last thing
        // the handler does. At 12 ticks a beat, 60 frames would otherwise give five runs.
        hb.reset();
    });
    frames(60);
    EXPECT_EQ(runs, 1);
    // A null handler is accepted. With these flags, destory stops the whole Process and not just
    // this heartbeat.
    auto stopper = std::make_unique<Heartbeat>(1, nullptr, true, true);
    stopper->destory();
    EXPECT_FALSE(Process::I()->running());
}

TEST_F(Elements, ProcessRunsHandlersInOrderAndRemovalIsSafeMidTick) {
    auto p = Process::I();
    std::vector<std::string> log;
    // Only the addresses of these two matter: they are the owners under which handlers are added
    // and removed.
    int a = 0, b = 0;
    // b is removed during the tick but before its turn, so it does not run even once, while a2
    // behind it still does.
    p->addHandler([&] { log.push_back("a"); p->removeHandlersOf(&b); }, &a);
    p->addHandler([&] { log.push_back("b"); }, &b);
    p->addHandler([&] { log.push_back("a2"); }, &a);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a2"}));
    int pauses = 0, resumes = 0;
    GameEventDispatcher::I()->addListener(GameEvent::PAUSE_GAME, [&](GameEvent&) { ++pauses; });
    GameEventDispatcher::I()->addListener(GameEvent::RESUME_GAME, [&](GameEvent&) { ++resumes; });
    p->stop();
    // Stopping or starting twice sends just one event, so listeners see pause and resume in pairs.
    p->stop();
    frames(2);
    EXPECT_EQ(log.size(), 2u);
    p->start();
    p->start();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    frames(1);
    EXPECT_EQ(log.size(), 4u);  // handlers stay registered across a stop
}

TEST_F(Elements, SoundPlayerRecordsTheLastChannelPerName) {
    auto& snd = runtime().sound();
    ISound::startSound("sound_b_click");
    auto first = ISound::dict().at("sound_b_click");
    ISound::startSound("sound_b_click");
    auto second = ISound::dict().at("sound_b_click");
    EXPECT_NE(first, second);
    EXPECT_TRUE(snd.isPlaying(first));
    // The name leads only to the latest channel. The first play goes on and can no longer be
    // stopped by this call.
    ISound::stopSound("sound_b_click");
    EXPECT_FALSE(snd.isPlaying(second));
    EXPECT_TRUE(snd.isPlaying(first));
    EXPECT_EQ(ISound::dict().count("sound_b_click"), 0u);

    ISound::startSound("sound_b_star");
    // Reaches the sounds playing now and not later ones: the next sound starts at volume 1 again.
    ISound::setAllVolume(0);
    EXPECT_EQ(snd.volume(ISound::dict().at("sound_b_star")), 0);
    ISound::startSound("sound_b_win");
    EXPECT_EQ(snd.volume(ISound::dict().at("sound_b_win")), 1);
}

// Several elements looping the same name: each has its own channel and stops only its own.
TEST_F(Elements, OwnChannelsOfOneNamePlayAndStopApart) {
    auto& snd = runtime().sound();
    // -1 loops until stopped. The returned channel is the caller's only handle on this play, so it
    // has to be kept.
    auto a = ISound::startChannel("sound_b_click", -1);
    auto b = ISound::startChannel("sound_b_click", -1);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(ISound::dict().count("sound_b_click"), 0u);  // never recorded under the name
    // 0 means that nothing was started.
    EXPECT_EQ(ISound::startChannel("no_such_sound", -1), 0);
    frames(48);  // loops outlast their 250 ms
    EXPECT_TRUE(snd.isPlaying(a));
    ISound::startSound("sound_b_click");
    ISound::stopSound("sound_b_click");  // the named play only
    EXPECT_TRUE(snd.isPlaying(a));
    EXPECT_TRUE(snd.isPlaying(b));
    ISound::stopChannel(a);
    EXPECT_FALSE(snd.isPlaying(a));
    EXPECT_TRUE(snd.isPlaying(b));
    ISound::stopChannel(a);  // twice is harmless
    ISound::setAllVolume(0);
    EXPECT_EQ(snd.volume(b), 0);
    // Given this list, the call leaves b looping although b plays the listed name. Without a list,
    // channels started this way are stopped too.
    ISound::stopAllSounds({"sound_b_click"});
    EXPECT_TRUE(snd.isPlaying(b));
    ISound::stopAllSounds();
    EXPECT_FALSE(snd.isPlaying(b));
    EXPECT_TRUE(ISound::channels().empty());

    auto once = ISound::startChannel("sound_b_star", 1);
    frames(10);
    EXPECT_FALSE(snd.isPlaying(once));
    // One play of 250 ms is over after 6 frames, and a finished channel leaves the list by itself.
    EXPECT_TRUE(ISound::channels().empty());
    auto late = ISound::startChannel("sound_b_star", -1);
    ISound::destory();
    EXPECT_FALSE(snd.isPlaying(late));
}

TEST_F(Elements, SoundCompletionAndMissingAssets) {
    int done = 0, missing = 0;
    // The callback comes once, after the second play, at 12 frames, and not after each play. The
    // entry under the name goes at the end as well.
    ISound::startSound("sound_b_right", 2, [&] { ++done; });
    ISound::startSound("no_such_sound", 1, [&] { ++missing; });
    EXPECT_EQ(ISound::dict().count("no_such_sound"), 0u);
    frames(10);  // 2 x 250 ms
    EXPECT_EQ(done, 0);
    frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ISound::dict().count("sound_b_right"), 0u);
    // A missing sound reports no end either, so a step that waits for the callback would wait for
    // good.
    EXPECT_EQ(missing, 0);
    // A stopped sound never calls back.
    ISound::startSound("sound_b_wrong", 1, [&] { ++done; });
    ISound::stopAllSounds();
    frames(24);
    EXPECT_EQ(done, 1);
}

// Takes one registration of each kind, a tick, a delay and a listener, with a counter for each, so
// a test can see which of them still fires after the release.
class Mole : public UIGameBase {
public:
    int updates = 0, delayed = 0, heard = 0;
    void arm() {
        setUseUpdate(true);
        setDelay(500, [this] { ++delayed; });
        addListener("tiny_点中", [this](GameEvent&) { ++heard; });
    }

protected:
    void update() override { ++updates; }
};

TEST_F(Elements, ReleaseCancelsTicksDelaysAndListenersOnce) {
    auto m = construct<Mole>();
    holder->addChild(m->content());
    EXPECT_EQ(m->name(), "Mole");
    EXPECT_EQ(UIGameBase::of(m->content().get()), m);
    m->arm();
    // Two frames are far short of the 12 that the delay of 500 ms needs, so the delay is still
    // pending when the element is released.
    frames(2);
    EXPECT_EQ(m->updates, 2);
    m->destory();
    // A second release must do nothing more.
    m->destory();
    GameEventDispatcher::send("tiny_点中");
    frames(24);
    EXPECT_EQ(m->updates, 2);
    EXPECT_EQ(m->delayed, 0);
    EXPECT_EQ(m->heard, 0);
    EXPECT_FALSE(m->content()->parent());
    // Dropped without destory: its registrations go with it.
    auto n = construct<Mole>();
    n->arm();
    // The callbacks hold `this`. Had one stayed registered, the frames and the event below would
    // call into a destroyed object; running through them is the test.
    n.reset();
    frames(24);
    GameEventDispatcher::send("tiny_点中");
}

TEST_F(Elements, ManagerUtilities) {
    auto gm = GameManager::I();
    std::vector<std::shared_ptr<UIGameBase>> none;
    EXPECT_FALSE(gm->getMinDistanceItem(rt::Point{0, 0}, none));
    auto a = construct<UIGameBase>(), b = construct<UIGameBase>(), c = construct<UIGameBase>();
    a->setPosition({800, 0});
    b->setPosition({0, 768});
    // There is a limit to the distance: neither 800 nor exactly 768 is near enough, and the result
    // is null.
    EXPECT_FALSE(gm->getMinDistanceItem(rt::Point{0, 0}, std::vector<std::shared_ptr<UIGameBase>>{a, b}));
    c->setPosition({0, 100});
    auto d = construct<UIGameBase>();
    d->setPosition({100, 0});
    // c and d are both 100 away; of equals, the first in the list is taken.
    EXPECT_EQ(gm->getMinDistanceItem(rt::Point{0, 0}, std::vector<std::shared_ptr<UIGameBase>>{a, c, d}), c);

    std::vector<std::shared_ptr<UIGameBase>> items{a, b, c, d};
    // The positions are dealt out anew among the same items, so who has which may change but the
    // collection may not. A multiset would also keep two equal positions apart.
    std::multiset<std::pair<float, float>> before, after;
    for (auto& i : items) before.insert({i->x(), i->y()});
    gm->randomPosition(items);
    for (auto& i : items) after.insert({i->x(), i->y()});
    EXPECT_EQ(before, after);

    auto area = std::make_shared<rt::Shape>();
    area->fillRect(0, 0, 200, 100, 0);
    area->x = 50;
    area->y = 60;
    holder->addChild(area);
    auto bounds = gm->getBoundsByClip(area);
    EXPECT_EQ(bounds.toString(), "(x=50, y=60, w=200, h=100)");
    // Asking for the bounds takes the clip off the stage, so it serves as a marker that can be
    // used once.
    EXPECT_FALSE(area->parent());
    auto p = AppVO::CENTER_POINT();
    p.x = 3;  // a copy: the shared centre stays
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(AppVO::CENTER_POINT().x, 512);
}

}  // namespace

namespace {

// Remembers its constructor argument, which shows whether the pool passes it on. The default lets
// the pool without numbers make one with no argument.
class Fish : public UIGameBase {
public:
    explicit Fish(int kind = 0) : look(kind) {}
    int look;
};

TEST_F(Elements, KeyedPoolHandsOutByClassAndNumber) {
    EXPECT_EQ(GameObjectPoor2::keyOf("Fish", 2), "Fish%2");
    auto a = GameObjectPoor2::getObject<Fish>(2, 2);
    auto b = GameObjectPoor2::getObject<Fish>(3, 3);
    GameObjectPoor2::disposeObject(a, 2);
    GameObjectPoor2::disposeObject(b, 3);
    // The fish put back under 3 must not come out under 2, though both are of one class.
    EXPECT_EQ(GameObjectPoor2::getObject<Fish>(3, 3), b);
    EXPECT_EQ(GameObjectPoor2::getObject<Fish>(2, 2), a);
    // Pool 2 has just given out its only fish, so this one is newly made and gets its look from
    // the argument.
    auto fresh = GameObjectPoor2::getObject<Fish>(2, 2);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->look, 2);
    GameObjectPoor2::disposeObject(fresh, 2);
    GameObjectPoor2::clear();
    EXPECT_TRUE(fresh->destored());  // clearing destroys what the pool held
    EXPECT_EQ(GameObjectPoor2::size(GameObjectPoor2::keyOf(gamebase::poolKey<Fish>(), 2)), 0u);
}

TEST_F(Elements, ClassPoolIsLastInFirstOut) {
    auto a = GameObjectPool::getObject<Fish>();
    auto b = GameObjectPool::getObject<Fish>();
    // Both were taken out before either goes back, so the pool holds two different fish, with b on
    // top.
    a->dispose();
    b->dispose();
    EXPECT_EQ(GameObjectPool::getObject<Fish>(), b);
    EXPECT_EQ(GameObjectPool::getObject<Fish>(), a);
}

}  // namespace
