// The rules at their edges: firing cadence, hits, contacts, pick-ups, the end, pause and resume.
#include "SkyvekFixture.h"
#include "games/skyvek/parts/EffectAdd.h"
#include "games/skyvek/vo/BulletHitVO.h"
#include "gamebase/GameController.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Compositor.h"

using namespace skyvek;
using gamebase::GameEvent;

namespace {

class Rules : public svtest::SkyvekFixture {
protected:
    // Counts shots by the identity of the craft. The cast throws unless the event carries exactly
    // a shared_ptr<Plane>, so a sender holding a derived type must convert it first.
    int shotsBy(const std::vector<std::any>& sent, const Plane* who) {
        int n = 0;
        for (auto& a : sent) n += std::any_cast<const std::shared_ptr<Plane>&>(a).get() == who;
        return n;
    }
    // The flying pieces of the running scene with their positions.
    std::vector<float> positions() {
        // One flat list of x and y pairs. Two snapshots differ when a piece moves, and also when
        // one appears or goes, since the length changes too.
        std::vector<float> out;
        for (auto& p : Plane::list()) out.insert(out.end(), {p->x(), p->y()});
        for (auto& b : Bullet::list()) out.insert(out.end(), {b->x(), b->y()});
        for (auto& t : Tool::list()) out.insert(out.end(), {t->x(), t->y()});
        for (auto& c : Cloud::list()) out.insert(out.end(), {c->x(), c->y()});
        return out;
    }
};

TEST_F(Rules, ThePlayerFiresEverySevenFramesFromTheSeventh) {
    auto sent = record(GameSingleton::SHOOT);
    startQuiet();
    const Plane* me = tibo().get();
    // Drops the shots sent during the start, which would shift the count.
    sent->clear();
    // The start ran inside the countdown's last frame; count from the next one.
    std::vector<int> firedAt;
    // 168 frames are 24 times 7, so a steady cadence gives 24 shots in this window wherever the
    // first one falls. The gaps are checked on their own, because the total alone would let uneven
    // firing pass.
    for (int f = 1; f <= 168; ++f) {
        int before = shotsBy(*sent, me);
        frames(1);
        if (shotsBy(*sent, me) > before) firedAt.push_back(f);
        // Clears the other craft every frame so that none can touch or shoot the player. The loop
        // runs over a copy, because dispose may change the list it would otherwise be walking.
        for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
    }
    ASSERT_FALSE(firedAt.empty());
    EXPECT_EQ(firedAt.size(), 24u);
    for (size_t i = 1; i < firedAt.size(); ++i) EXPECT_EQ(firedAt[i] - firedAt[i - 1], 7);
}

TEST_F(Rules, AnEnemyFiresAtOnceOffScreenAndLeavesOnItsFrame216) {
    startQuiet();
    auto sent = record(GameSingleton::SHOOT);
    tibo()->setY(150);  // out of its line
    // Starts at x 1144, beyond the 1024 wide view. At 6 px a frame, the speed the bot reckons
    // with, 216 frames take it 1296 px, to x -152 past the left side.
    auto e = spawn(1, 1024 + 120, 600);
    ASSERT_EQ(shotsBy(*sent, e.get()), 1);
    bool offScreenBullet = false;
    for (auto& b : Bullet::list()) offScreenBullet = offScreenBullet || (b->id == 1 && b->x() > 1024);
    EXPECT_TRUE(offScreenBullet);
    int gone = 0;
    // Stops at the first frame on which the craft is off the list; gone stays 0 if that does not
    // happen within 230 frames.
    for (int f = 1; f <= 230 && !gone; ++f) {
        frames(1);
        if (std::find(Plane::list().begin(), Plane::list().end(), e) == Plane::list().end()) gone = f;
    }
    EXPECT_EQ(gone, 216);
    EXPECT_FALSE(e->content()->parent());
}

// Both bullets overlap the enemy in the same frame. The first is used up on its single point of
// health, and the second must find a dead target: it scores nothing, stays on the list and flies
// on at 20 px a frame.
TEST_F(Rules, TwoBulletsInOneFrameOnAOneHealthEnemy) {
    startQuiet();
    auto e = spawn(1, 700, 400);
    auto b1 = bullet(0, 690, 400), b2 = bullet(0, 690, 404);
    frames(1);
    EXPECT_EQ(e->status(), Plane::STATUS_DEAD);
    EXPECT_EQ(gs()->gameScore, 100);
    EXPECT_EQ(Bullet::list().size() >= 1, true);
    EXPECT_TRUE(std::find(Bullet::list().begin(), Bullet::list().end(), b1) == Bullet::list().end());
    ASSERT_TRUE(std::find(Bullet::list().begin(), Bullet::list().end(), b2) != Bullet::list().end());
    float x = b2->x();
    frames(1);
    EXPECT_EQ(b2->x(), x + 20);
}

TEST_F(Rules, BulletsTakeTheirPowerAndKillsScoreAndDropAtTheirChance) {
    startQuiet();
    struct Case {
        int id, shots;
        bool dies;
        int score;
    };
    // Each shot takes one point, so the pairs sit on both sides of a craft's health. Type 4
    // survives four shots and scores nothing, and the fifth brings its 400.
    for (auto c : std::vector<Case>{{1, 1, true, 100}, {2, 1, false, 0}, {2, 2, true, 200}, {3, 3, true, 300},
                                   {4, 4, false, 0}, {4, 5, true, 400}}) {
        // The score adds up over the cases, so each one is judged by its difference.
        int before = gs()->gameScore;
        auto e = spawn(c.id, 800, 400);
        for (int i = 0; i < c.shots; ++i) game()->hurtEnermy(e, 1);
        EXPECT_EQ(e->status() == Plane::STATUS_DEAD, c.dies) << c.id << " x" << c.shots;
        EXPECT_EQ(gs()->gameScore - before, c.score) << c.id;
        if (!c.dies) {
            EXPECT_EQ(e->status(), Plane::STATUS_FLY);  // no hurt state for an enemy
            EXPECT_TRUE(e->life && e->life->visible());
            // A survivor is removed here so that it does not stay on the field for the next case.
            e->dispose();
        }
    }
    // The boss always leaves a pick-up.
    auto boss = spawn(0, 900, 400);
    size_t tools = Tool::list().size();
    // A single hit of 30 is enough to destroy the boss.
    game()->hurtEnermy(boss, 30);
    EXPECT_EQ(Tool::list().size(), tools + 1);
}

TEST_F(Rules, AScoreFliesFromWhereTheCraftFellButWhollyOnTheDesign) {
    startQuiet();
    struct Case {
        float x, y;
        rt::Point from;
    };
    // The first case lies inside the limits and keeps its place. The others each cross one limit,
    // and only that coordinate is moved: a craft at (1010, 400) sends its score from FLY_MAX_X but
    // still from y 400.
    for (auto c : std::vector<Case>{{500, 400, {500, 400}},
                                   {1010, 400, {SceneGame::FLY_MAX_X, 400}},
                                   {40, 160, {SceneGame::FLY_MIN_X, 160}},
                                   {600, 120, {600, SceneGame::FLY_MIN_Y}}}) {
        auto e = spawn(1, c.x, c.y);
        auto& kids = *game()->content();
        // The number of children before the hit marks where new ones begin, so the search cannot
        // pick up a score effect left by an earlier case.
        int before = kids.numChildren();
        game()->hurtEnermy(e, 1);
        std::shared_ptr<rt::DisplayObject> fly;
        for (int i = before; i < kids.numChildren(); ++i)
            if (auto k = std::dynamic_pointer_cast<rt::Clip>(kids.getChildAt(i)); k && k->symbolName() == "b_score_fly") fly = k;
        ASSERT_TRUE(fly) << c.x;
        EXPECT_NEAR(fly->x, c.from.x, 0.5f) << c.x;
        EXPECT_NEAR(fly->y, c.from.y, 0.5f) << c.x;
    }
}

TEST_F(Rules, TouchingACraft) {
    struct Case {
        int id;
        int craftHpAfter;  // -1: destroyed
    };
    startQuiet();
    // Types 1 to 4 are destroyed by the touch, while the boss lives on with 20 health and is only
    // hurt. The player loses 50 in each case.
    for (auto c : std::vector<Case>{{1, -1}, {2, -1}, {3, -1}, {4, -1}, {0, 20}}) {
        for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
        // The case before left the player at 50 health and in the hurt state, so both are put back
        // before the next touch.
        tibo()->setHp(100);
        tibo()->setStatus(Plane::STATUS_FLY);
        auto craft = spawn(c.id, tibo()->x() + 40, tibo()->y());
        if (c.id == 0) craft->setX(tibo()->x() + 60);
        // A hit from that shot would take health as well and spoil the exact 50 expected below.
        for (auto b : std::vector<std::shared_ptr<Bullet>>(Bullet::list())) b->dispose();  // its first shot
        frames(1);
        if (c.craftHpAfter < 0) {
            EXPECT_EQ(craft->status(), Plane::STATUS_DEAD) << "type " << c.id;
        } else {
            EXPECT_EQ(craft->hp(), c.craftHpAfter);
            EXPECT_EQ(craft->status(), Plane::STATUS_HURT);
        }
        EXPECT_EQ(tibo()->hp(), 50) << "type " << c.id;
        EXPECT_EQ(tibo()->status(), Plane::STATUS_HURT);
        // The health gauge is read through curTime, but the value here is health, and it must
        // follow the player's own.
        EXPECT_EQ(game()->hp()->curTime(), 50);
    }
}

TEST_F(Rules, TheBossNeverLeavesAndItsBeamTakesThreeAFiringFrame) {
    startQuiet();
    tibo()->setY(150);
    auto boss = std::static_pointer_cast<Boss>(spawn(0, 1150, 600));
    // Two seconds are enough for the glide from x 1150 to end at BOSS_X.
    frames(48);
    EXPECT_EQ(boss->x(), Boss::BOSS_X);
    EXPECT_FALSE(boss->gliding());
    // Wait for a charge; hold the player in the beam's line for ten firing frames.
    ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_CHARGE; }, 24 * 6));
    ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_FIRE; }, 30));
    // Out of the way of the boss's body, in the beam's line.
    auto beamAt = boss->skill->localToGlobal({0, 0});
    int before = tibo()->hp();
    tibo()->setStatus(Plane::STATUS_FLY);
    // The beam's origin is read again after each frame, so the player follows the boss if it moves
    // up or down. Ten frames at 3 each make the 30 expected below.
    for (int i = 0; i < 10; ++i) {
        tibo()->setPosition({150, beamAt.y});
        frames(1);
        beamAt = boss->skill->localToGlobal({0, 0});
    }
    // Goes to whichever edge is farther from the beam: with the beam at y 500 the player moves to
    // 150. The frame that follows must take no more health, or the total would pass 30.
    tibo()->setY(beamAt.y > 400 ? 150 : 690);
    frames(1);
    EXPECT_EQ(before - tibo()->hp(), 30);
    // Thirty passes of 24 frames make 720, far more than the 216 after which an ordinary enemy
    // leaves. Health and clock are reset on each pass so that neither can end the round first.
    for (int s = 0; s < 30; ++s) {
        tibo()->setHp(100);
        boss->setHp(30);  // the player's own fire would end it
        frames(24);
        game()->timer()->setCurTime(0);
        ASSERT_EQ(boss->x(), Boss::BOSS_X);
    }
    EXPECT_TRUE(std::find(Plane::list().begin(), Plane::list().end(), boss) != Plane::list().end());
}

TEST_F(Rules, PickUpsHaveFloorsAndCaps) {
    startQuiet();
    struct Case {
        int tool;
        int hp;
        double time;
        int hpAfter;
        double timeAfter;
        int fly;
    };
    // curTime is the time already played, so a time pick-up turns it back: 50 becomes 40, and 5
    // stops at 0 instead of -5. Health goes from 40 to 60, but from 90 only to 100. The last
    // column stays at the full 20 or 10 even when less was applied.
    for (auto c : std::vector<Case>{{Tool::HP, 90, 30, 100, 30, 20}, {Tool::HP, 40, 30, 60, 30, 20},
                                   {Tool::TIME, 70, 5, 70, 0, 10}, {Tool::TIME, 70, 50, 70, 40, 10}}) {
        tibo()->setHp(c.hp);
        game()->timer()->setCurTime(c.time);
        auto t = gs()->getTool(c.tool);
        // Placed right on the player, so the next frame's contact test takes it.
        t->setPosition(tibo()->position());
        game()->containerPlane()->addChild(t->content());
        t->init();
        int sounds = played("skyvek.s_effect");
        frames(1);
        EXPECT_EQ(tibo()->hp(), c.hpAfter) << c.tool << " at " << c.hp;
        EXPECT_EQ(game()->timer()->curTime(), c.timeAfter) << c.tool << " at " << c.time;
        EXPECT_EQ(played("skyvek.s_effect"), sounds + 1);
        EXPECT_TRUE(std::find(Tool::list().begin(), Tool::list().end(), t) == Tool::list().end());
        // The fly effect in the effect layer shows the full amount.
        bool shown = false;
        auto root = gameRoot();
        // Walks the whole display tree, asking for the game object behind each node. It is a
        // std::function because the lambda has to call itself by name.
        std::function<void(const rt::Container&)> look = [&](const rt::Container& c2) {
            for (int i = 0; i < c2.numChildren(); ++i) {
                auto ch = c2.getChildAt(i);
                if (auto el = std::dynamic_pointer_cast<EffectAdd>(gamebase::UIGameBase::of(ch.get())))
                    shown = shown || el->shown() == c.fly;
                if (auto cc = std::dynamic_pointer_cast<rt::Container>(ch)) look(*cc);
            }
        };
        look(*root);
        EXPECT_TRUE(shown) << c.tool;
        // Gives the fly effect time to end. The first two cases both show 20, so a lingering
        // effect could make the second one pass.
        frames(72);
    }
}

TEST_F(Rules, NothingCountsOnceThePlaneIsDestroyed) {
    startQuiet();
    auto boss = spawn(0, 909, tibo()->y());
    auto enemy = spawn(2, 800, 200);
    // The bullet's 7 is more than the 5 health left, and the health must stop at 0 rather than go
    // to -2.
    tibo()->setHp(5);
    auto theirs = bullet(1, tibo()->x() + 10, tibo()->y(), 7);
    frames(1);
    auto mine = bullet(0, 790, 200);  // would hit the enemy next frame
    ASSERT_EQ(tibo()->status(), Plane::STATUS_DEAD);
    EXPECT_FALSE(tibo()->content()->parent());
    EXPECT_FALSE(gs()->win);
    EXPECT_TRUE(game()->isOver());
    int score = gs()->gameScore, hurt0 = played("skyvek.s_hurt0"), hurt1 = played("skyvek.s_hurt1");
    // Bullets on their way, a beam, a touch: all report nothing, and the hit tests find nothing.
    bullet(1, tibo()->x() + 10, tibo()->y(), 7);
    EXPECT_FALSE(tibo()->overlaps(*boss));
    EXPECT_FALSE(tibo()->overlaps(*theirs->content()));
    // The events are sent by hand, so the handlers themselves must ignore them after the end, even
    // if a hit test were to report something.
    gamebase::GameEventDispatcher::send(GameSingleton::BOSS_SKILL_HIT_TIBO, 3);
    gamebase::GameEventDispatcher::send(GameSingleton::HIT_BODY, std::static_pointer_cast<Plane>(boss));
    gamebase::GameEventDispatcher::send(GameSingleton::BULLET_HIT_PLANE, BulletHitVO{enemy, mine});
    frames(24);
    EXPECT_EQ(gs()->gameScore, score);
    EXPECT_EQ(played("skyvek.s_hurt0"), hurt0);
    EXPECT_EQ(played("skyvek.s_hurt1"), hurt1);
    EXPECT_EQ(enemy->hp(), 2);
    EXPECT_EQ(tibo()->hp(), 0);
    EXPECT_EQ(sceneName(), "SceneGame");
    // The 24 frames above were already 1000 ms of the 3000 ms wait. This stops about 50 ms short
    // of the end, and the next 100 ms cross it.
    runFor(3000 - 1000 - 50);
    EXPECT_EQ(sceneName(), "SceneGame");
    runFor(100);
    EXPECT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(host->shareScores, (std::vector<int>{score}));
}

TEST_F(Rules, TimeRunningOutWhileTheBossChargesIsAWin) {
    startQuiet();
    tibo()->setY(150);
    auto boss = std::static_pointer_cast<Boss>(spawn(0, 1150, 600));
    ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_CHARGE; }, 24 * 8));
    // Leaves one second of the 120, so the round should end within about 24 frames, while the boss
    // is still busy with its attack.
    game()->timer()->setCurTime(119);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 25));
    EXPECT_TRUE(gs()->win);
    runFor(1000 - 50);
    EXPECT_EQ(sceneName(), "SceneGame");
    runFor(100);
    EXPECT_EQ(sceneName(), "SceneEnd");
}

TEST_F(Rules, PauseFreezesEverythingAndResumeBringsNoWaveAtOnce) {
    startPlaying();
    // Far more health than the waves can take, so the round cannot end before the pause.
    tibo()->setHp(100000);
    frames(24 * 6);  // a few waves, bullets, a cloud
    spawn(3, 900, 300);
    auto t = gs()->getTool(Tool::HP);
    t->setPosition({900, 150});
    game()->containerPlane()->addChild(t->content());
    t->init();
    // The recorders start only now, after the first waves and shots, so whatever they hold was
    // sent during or after the pause.
    auto waves = record(GameSingleton::CREATE_ENERMY);
    auto shots = record(GameSingleton::SHOOT);
    gamebase::GameEventDispatcher::send(GameEvent::PAUSE_GAME);
    ASSERT_TRUE(gs()->pause);
    auto before = positions();
    double time = game()->timer()->curTime();
    // The wave counter must stand still with the clock. After the resume it goes on at hb + 1, so
    // the 240 paused frames are not made up for.
    int hb = game()->enermyCreator()->heartbeat()->count();
    frames(24 * 10);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(game()->timer()->curTime(), time);
    EXPECT_EQ(game()->enermyCreator()->heartbeat()->count(), hb);
    EXPECT_TRUE(waves->empty());
    EXPECT_TRUE(shots->empty());
    gamebase::GameEventDispatcher::send(GameEvent::RESUME_GAME);
    EXPECT_FALSE(gs()->pause);
    EXPECT_TRUE(waves->empty());
    frames(1);
    // Checked both right after the resume and one frame later, so a wave sent by either would
    // show.
    EXPECT_TRUE(waves->empty());
    EXPECT_NE(positions(), before);
    EXPECT_EQ(game()->enermyCreator()->heartbeat()->count(), hb + 1);
}

TEST_F(Rules, TheExitBoxPausesAndItsNoButtonResumes) {
    startPlaying();
    ASSERT_TRUE(tapNamed("back_btn"));
    // The frames after each tap let the box open or close before the state is read.
    frames(12);
    EXPECT_TRUE(gs()->pause);
    ASSERT_TRUE(tapNamed("no_btn"));
    frames(12);
    EXPECT_FALSE(gs()->pause);
    EXPECT_TRUE(game()->playing());
}

TEST_F(Rules, TheDestroyedPlaneStaysValidUntilTheSceneLeaves) {
    startQuiet();
    // A weak pointer, so that the test does not itself keep the plane alive. It expires only if
    // nothing else still owns the plane once the scene has gone.
    std::weak_ptr<Tibo> weak = tibo();
    game()->hurtTibo(100);
    ASSERT_EQ(tibo()->status(), Plane::STATUS_DEAD);
    EXPECT_EQ(Tibo::I(), tibo());
    game()->hurtTibo(10);  // nothing: it is gone
    // One sound for two calls: the second call on the destroyed plane must return without any
    // effect.
    EXPECT_EQ(played("skyvek.s_hurt0"), 1);
    runFor(3100);
    EXPECT_EQ(sceneName(), "SceneEnd");
    EXPECT_FALSE(Tibo::I());
    EXPECT_TRUE(weak.expired());
}

}  // namespace
