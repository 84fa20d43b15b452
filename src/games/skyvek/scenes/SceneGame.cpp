/*
 * Runs one round of the battle. The scene builds its clocks, score display and the player's plane,
 * and after the countdown starts the shots, clouds and waves. From then on the pieces act only by
 * sending hub events, which the handlers here turn into health, score, pick-ups and new craft.
 * Losing all health ends the round as a loss, while running out of time ends it as a win. Craft,
 * bullets, tools and clouds sit in shared static lists, so they are reset on entry and emptied
 * again on teardown.
 */
#include "games/skyvek/scenes/SceneGame.h"

#include <algorithm>

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Boss.h"
#include "games/skyvek/parts/Bullet.h"
#include "games/skyvek/parts/Cloud.h"
#include "games/skyvek/parts/EffectAddHP.h"
#include "games/skyvek/parts/EffectAddTime.h"
#include "games/skyvek/parts/Enermy.h"
#include "games/skyvek/parts/Explode0.h"
#include "games/skyvek/parts/Explode1.h"
#include "games/skyvek/parts/Tool.h"
#include "games/skyvek/scenes/SceneEnd.h"
#include "games/skyvek/vo/BulletHitVO.h"
#include "games/skyvek/vo/EnermyShowVO.h"
#include "games/skyvek/vo/Payload.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ShowEffectVO.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Log.h"

namespace skyvek {

using namespace gamebase;

namespace {
// Yields null, after logging, when the child is missing or is not a container, so callers check
// before adding to it. Mouse input is switched off for the container and its children, so the
// pieces inside cannot take the player's presses.
std::shared_ptr<rt::Container> quietContainer(const UIGameBase& scene, const char* name) {
    auto c = std::dynamic_pointer_cast<rt::Container>(scene.getChildByName(name));
    if (!c) {
        rt::Log::print(std::string("skyvek: the game scene has no ") + name);
        return nullptr;
    }
    c->mouseEnabled = c->mouseChildren = false;
    return c;
}
}  // namespace

// Running out of time counts as a win, shown after WIN_DELAY_MS; hurtTibo ends the round the other
// way.
SceneGame::SceneGame()
    : SceneGameBase("skyvek.scene_game", roundStateOf<GameSingleton>, TimeOver{true, WIN_DELAY_MS, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    // The lists outlast a scene, so they are reset before this round puts anything into them.
    Plane::resetList();
    Bullet::resetList();
    Tool::resetList();
    Cloud::resetList();
    auto gs = GameSingleton::I();

    containerBullet_ = quietContainer(*this, "containerBullet");
    containerPlane_ = quietContainer(*this, "containerPlane");
    containerCloud_ = quietContainer(*this, "containerCloud");
    hp_ = construct<Clock>(clipChild("hp"));
    timer_ = construct<Clock>(clipChild("timer"));
    timer_->totalTime = static_cast<unsigned>(gs->totalTime);
    timer_->resetTimer();
    setClock(timer_);
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->spacing = SCORE_SPACING;
        score->setPro(0, 0, SCORE_SCALE);
        score->setScore(0);
        setScoreDisplay(std::move(score));
    }
    // The flight area must be settled before the plane is built, and start() later gives the same
    // bounds to the wave generator.
    if (auto range = getChildByName("range")) bounds_ = GameManager::I()->getBoundsByClip(range);
    else bounds_ = Bounds(40, 560, 120, 720);
    tibo_ = construct<Tibo>(clipChild("tibo"), bounds_);
    // This clock counts health lost, not health left: with a maxHp of 100, a hit of 50 sets it to
    // 50. It needs the plane built first, to read maxHp.
    hp_->totalTime = static_cast<unsigned>(tibo_->maxHp);
    hp_->resetTimer();

    SceneGameBase::created();
    // Comes last because start() uses the plane and the bounds set above.
    beginRound(S_BG, [this] { start(); });
}

// Each handler drops its event once the round is over, so nothing is hurt, scored or picked up
// during the delay before the end scene.
void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::SHOOT, [this](GameEvent& e) {
        if (isOver()) return;
        if (auto* p = payload<std::shared_ptr<Plane>>(e); p && *p) shoot(*p);
    });
    addListener(GameSingleton::BULLET_HIT_PLANE, [this](GameEvent& e) {
        if (isOver()) return;
        auto* vo = payload<BulletHitVO>(e);
        if (!vo || !vo->plane || !vo->bullet) return;
        // Holds its own reference, so the bullet is still there to dispose after the damage is
        // dealt. It is used up even when the plane it reached is already dead.
        auto bullet = vo->bullet;
        if (vo->plane == tibo_) hurtTibo(bullet->power);
        else hurtEnermy(vo->plane, bullet->power);
        bullet->dispose();
    });
    addListener(GameSingleton::BOSS_SKILL_HIT_TIBO, [this](GameEvent& e) {
        if (isOver()) return;
        if (auto* p = payload<int>(e)) hurtTibo(*p);
    });
    addListener(GameSingleton::HIT_BODY, [this](GameEvent& e) {
        if (isOver()) return;
        auto* p = payload<std::shared_ptr<Plane>>(e);
        if (!p || !*p) return;
        auto craft = *p;
        // The craft is hurt first, so one destroyed by the collision is scored before hurtTibo can
        // end the round.
        hurtEnermy(craft, BODY_DAMAGE_CRAFT);
        hurtTibo(BODY_DAMAGE_TIBO);
    });
    addListener(GameSingleton::GET_TOOL, [this](GameEvent& e) {
        if (isOver()) return;
        if (auto* t = payload<std::shared_ptr<Tool>>(e); t && *t) getTool(*t);
    });
    addListener(GameSingleton::CREATE_ENERMY, [this](GameEvent& e) {
        if (isOver()) return;
        auto* wave = payload<std::vector<EnermyShowVO>>(e);
        if (!wave || !containerPlane_) return;
        auto gs = GameSingleton::I();
        for (const auto& vo : *wave) {
            std::shared_ptr<Plane> craft;
            if (vo.id == EnermyShowVO::BOSS) craft = gs->getBoss();
            else craft = gs->getEnermy(vo.id);
            // Position comes before init, because init sets the craft flying from where it stands.
            craft->setPosition(vo.position);
            containerPlane_->addChild(craft->content());
            craft->init();
        }
    });
}

void SceneGame::removeListeners() {
    // Must name the same event types as addListeners; a type added there belongs here too.
    for (const char* t : {GameSingleton::SHOOT, GameSingleton::BULLET_HIT_PLANE, GameSingleton::BOSS_SKILL_HIT_TIBO,
                          GameSingleton::HIT_BODY, GameSingleton::GET_TOOL, GameSingleton::CREATE_ENERMY})
        removeListener(t);
    SceneGameBase::removeListeners();
}

void SceneGame::start() {
    if (playing() || isOver()) return;
    startPlay();
    tibo_->startRun();
    addCloud();
    enermyCreator_ = std::make_unique<EnermyCreator>(bounds_);
    enermyCreator_->start();
    // The countdown may end behind the exit box: everything starts held.
    if (paused()) applyPause(true);
}

void SceneGame::addCloud() {
    // This method also runs from the tick of the very heartbeat it replaces. The old one is
    // therefore parked in cloudRetired_ and freed at a later replacement, not while its callback
    // is still running.
    if (cloudHB_) {
        cloudHB_->destory();
        cloudRetired_ = std::move(cloudHB_);
    }
    cloudHB_ = std::make_unique<Heartbeat>(MyMaths::getRandom(CLOUD_MIN_S, CLOUD_MAX_S, true), guard([this] { addCloud(); }));
    // A fresh heartbeat has to take over the current pause state, or clouds would keep coming
    // while the game is held.
    cloudHB_->pause = paused();
    if (!containerCloud_) return;
    auto c = GameObjectPool::getObject<Cloud>();
    c->init();
    containerCloud_->addChild(c->content());
}

void SceneGame::shoot(const std::shared_ptr<Plane>& shooter) {
    // A negative bulletType means the craft fires no bullets.
    if (!containerBullet_ || shooter->bulletType < 0) return;
    auto b = GameSingleton::I()->getBullet(shooter->bulletType);
    // The muzzle is an offset from the craft: at x 500 with a bulletPoint.x of 40, the bullet
    // starts at 540.
    b->setPosition({shooter->x() + shooter->bulletPoint.x, shooter->y() + shooter->bulletPoint.y});
    b->init(shooter->power, shooter->bulletSpeed);
    containerBullet_->addChild(b->content());
}

void SceneGame::hurtTibo(int p) {
    if (!tibo_ || tibo_->status() == Plane::STATUS_DEAD) return;
    GameManager::I()->startSound(S_HURT0);
    tibo_->hurt(p);
    hp_->setCurTime(tibo_->maxHp - tibo_->hp());
    if (tibo_->hp() <= 0) {
        GameManager::I()->startSound(S_EXPLODE);
        // Taken before the status turns to dead, so the explosion appears where the plane was hit.
        rt::Point at = tibo_->position();
        tibo_->setStatus(Plane::STATUS_DEAD);
        GameController::I()->showEffect(classOf<Explode0>(), at);
        endRound(false, LOSE_DELAY_MS, classOf<SceneEnd>());
    } else if (tibo_->status() != Plane::STATUS_HURT) {
        tibo_->setStatus(Plane::STATUS_HURT);
    }
}

void SceneGame::hurtEnermy(const std::shared_ptr<Plane>& plane, int p) {
    if (!plane || plane->status() == Plane::STATUS_DEAD) return;
    GameManager::I()->startSound(S_HURT1);
    plane->hurt(p);
    if (plane->hp() > 0) {
        plane->setStatus(Plane::STATUS_HURT);
        return;
    }
    GameManager::I()->startSound(S_EXPLODE);
    rt::Point at = plane->position();
    // Score and position are read while the craft is still alive, before the dead status is set.
    addScore(plane->score, at);
    plane->setStatus(Plane::STATUS_DEAD);
    GameController::I()->showEffect(classOf<Explode1>(), at);
    // Treasure is a percentage: with 30, a draw of 0.25 gives 25 and leaves a tool, while 0.5
    // gives 50 and leaves none.
    if (MyMaths::random() * 100 < plane->treasure && containerPlane_) {
        auto tool = GameSingleton::I()->getTool(MyMaths::probability(50) ? Tool::HP : Tool::TIME);
        tool->setPosition(at);
        containerPlane_->addChild(tool->content());
        tool->init();
    }
}

void SceneGame::addScore(int v, rt::Point at) {
    SceneGameBase::addScore(v);
    // A craft downed at the right edge still shows its whole score.
    rt::Point fly{std::clamp(at.x, FLY_MIN_X, FLY_MAX_X), std::max(at.y, FLY_MIN_Y)};
    GameController::I()->showScoreEffect(*content_, v, fly, FLY_UP);
}

void SceneGame::getTool(const std::shared_ptr<Tool>& tool) {
    rt::Point at = tool->position();
    auto gs = GameSingleton::I();
    if (tool->id == Tool::HP) addHP(gs->addHPCount, at);
    else addTime(gs->addTimeCount, at);
    tool->dispose();
}

void SceneGame::addHP(int v, rt::Point at) {
    GameManager::I()->startSound(S_EFFECT);
    if (tibo_ && tibo_->status() != Plane::STATUS_DEAD) {
        // Health is capped at maxHp, but the flying number shows the full amount: 20 given at 95
        // of 100 ends at 100 and still shows 20.
        tibo_->setHp(std::min(tibo_->maxHp, tibo_->hp() + v));
        hp_->setCurTime(tibo_->maxHp - tibo_->hp());
    }
    GameEventDispatcher::send(GameEvent::SHOW_FLY, ShowEffectVO{classOf<EffectAddHP>(), at, v, 1, {}});
}

void SceneGame::addTime(int v, rt::Point at) {
    GameManager::I()->startSound(S_EFFECT);
    timer_->addTime(v);
    GameEventDispatcher::send(GameEvent::SHOW_FLY, ShowEffectVO{classOf<EffectAddTime>(), at, v, 1, {}});
}

// Ending play: the wave generator stops; what is on screen moves on to no effect.
void SceneGame::roundEnded() {
    if (enermyCreator_) enermyCreator_->stop();
}

void SceneGame::applyPause(bool p) {
    if (tibo_) tibo_->setPause(p);
    for (auto& c : Plane::list()) c->setPause(p);
    for (auto& t : Tool::list()) t->setPause(p);
    if (cloudHB_) cloudHB_->pause = p;
    // Before start() there is no generator yet; start() applies a pause made during the countdown.
    if (!enermyCreator_) return;
    // A resume after the round has ended must not restart the generator that roundEnded stopped.
    if (p) enermyCreator_->stop();
    else if (!isOver()) enermyCreator_->start();
}

void SceneGame::destory() {
    if (destored_) return;
    if (enermyCreator_) enermyCreator_->destory();
    if (hp_) hp_->destory();
    // Each piece back to its pool; copies, since disposing takes it out of its list.
    for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
    for (auto b : std::vector<std::shared_ptr<Bullet>>(Bullet::list())) b->dispose();
    for (auto t : std::vector<std::shared_ptr<Tool>>(Tool::list())) t->dispose();
    for (auto c : std::vector<std::shared_ptr<Cloud>>(Cloud::list())) c->dispose();
    Plane::list().clear();
    Bullet::list().clear();
    Tool::list().clear();
    Cloud::list().clear();
    if (tibo_) tibo_->destory();
    cloudHB_.reset();
    cloudRetired_.reset();
    SceneGameBase::destory();
}

}  // namespace skyvek
