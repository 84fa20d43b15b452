/*
 * Runs the life of a game root from joining the stage to teardown. Joining the stage triggers
 * onAdded(), which clears a leftover launch, creates the base layer and, unless AppVO says the
 * game is loaded from outside, calls init() at once. init() builds the layer stack, gives each
 * manager its layer and starts the process. destroy() or, failing that, the destructor releases
 * the launch. The flags added_, inited_ and destroyed_ let each stage happen once, and runningRoot
 * tells which root owns the shared managers.
 */
#include "gamebase/display/GameMain.h"

#include "gamebase/GameManager.h"
#include "gamebase/ImportLib.h"
#include "gamebase/display/gameBox/GameBox.h"
#include "gamebase/manager/BoxManager.h"
#include "gamebase/manager/EffectManager.h"
#include "gamebase/manager/GameBoxManager.h"
#include "gamebase/manager/LoadingManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/utils/Process.h"
#include "gamebase/utils/UIUtil.h"
#include "gamebase/utils/construct.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace gamebase {

namespace {
std::shared_ptr<rt::Container> makeLayer(const char* name) {
    auto c = std::make_shared<rt::Container>();
    c->name = name;
    return c;
}
}  // namespace

GameMain::GameMain(std::string sound) : sound_(std::move(sound)) {
    addedListener_ = addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        // Only the root's own arrival counts, not an event whose target is another object.
        if (e.target == this) onAdded();
    });
}

namespace {
// The root whose launch is running (inited, not yet destroyed); compared by address only.
const GameMain* runningRoot = nullptr;
}  // namespace

GameMain::~GameMain() {
    // Dropped without destroy(): its launch still holds layers inside this root. Release it now,
    // while the layers' parent is still alive.
    if (runningRoot == this) {
        // Cleared before the teardown, so that no root counts as running while the managers are
        // released.
        runningRoot = nullptr;
        GameManager::I()->destoryGame();
    }
}

void GameMain::onAdded() {
    if (added_) return;
    added_ = true;
    removeEventListener(addedListener_);
    addedListener_ = 0;
    // typeid on the object gives the derived game's class, which works here because construction
    // is over; in the constructor it would name GameMain. A name set earlier by the host is kept.
    const std::string cls = ::gamebase::className(typeid(*this));
    typeName = cls;
    if (name.empty()) name = cls;
    // peek() looks without creating, so the check itself brings no manager to life.
    if (SceneManager::peek() || BoxManager::peek() || GameBoxManager::peek()) {
        // An earlier root was dropped without destroy(): its launch must not leak into this one.
        rt::Log::print("gamebase: the previous game was not destroyed; releasing it now");
        GameManager::I()->destoryGame();
    }
    ImportLib lib;
    (void)lib;
    importSound();
    if (!sound_.empty()) GameManager::I()->startSound(sound_);
    gameLayer = makeLayer("gameLayer");
    addChild(gameLayer);
    AppVO::ROOT = self();
    if (auto* s = stage()) AppVO::STAGE = std::static_pointer_cast<rt::Stage>(s->self());
    // The framework's draws follow the runtime's seed.
    if (rt::Runtime::exists()) MyMaths::seed(static_cast<std::uint32_t>(rt::Runtime::current().random().engine()()));
    // When LOADED() is true, the launch waits until init() is called from outside, which can then
    // pass the two paths.
    if (!AppVO::LOADED()) init();
}

// Needs the base layer from onAdded(). Too early a call is logged and leaves inited_ false, so it
// can be repeated later; a second call, or one after destroy(), does nothing. The last argument is
// ignored.
void GameMain::init(const std::string& jobPath, const std::string& quePath, std::any) {
    if (inited_ || destroyed_) return;
    if (!gameLayer) {
        rt::Log::print("gamebase: init before the root is in the display tree");
        return;
    }
    inited_ = true;
    // From here on the destructor of an older root no longer matches and leaves this launch alone.
    runningRoot = this;
    AppVO::ROOT = self();
    if (auto* s = stage()) AppVO::STAGE = std::static_pointer_cast<rt::Stage>(s->self());
    AppVO::JOB_PATH = jobPath;
    AppVO::QUE_PATH = quePath;
    AppVO::STAGE_WIDTH = 1024;
    AppVO::STAGE_HEIGHT = 768;

    // Children added later are drawn on top, so the order of the addChild calls is the stacking
    // order: scenes, game box, boxes, effects, loading.
    auto sceneLayer = makeLayer("sceneLayer");
    gameLayer->addChild(sceneLayer);
    SceneManager::I()->content = sceneLayer;

    auto gameBoxLayer = makeLayer("gameBoxLayer");
    gameLayer->addChild(gameBoxLayer);
    auto gbm = GameBoxManager::I();
    gbm->content = gameBoxLayer;
    gbm->gameBox = construct<GameBox>();
    gameBoxLayer->addChild(gbm->gameBox->content());

    // The black layer is added before the box layer and so lies beneath the boxes but above scenes
    // and the game box.
    auto boxBlack = makeLayer("boxBlackLayer");
    auto boxLayer = makeLayer("boxLayer");
    gameLayer->addChild(boxBlack);
    gameLayer->addChild(boxLayer);
    auto bm = BoxManager::I();
    bm->blackLayer = boxBlack;
    bm->container = boxLayer;

    auto effectLayer = makeLayer("effectLayer");
    UIUtil::close(*effectLayer);
    gameLayer->addChild(effectLayer);
    EffectManager::I()->container = effectLayer;

    // The loading pair comes last, which puts it over everything else in the base layer.
    auto loadingBlack = makeLayer("loadingBlackLayer");
    auto loadingLayer = makeLayer("loadingLayer");
    gameLayer->addChild(loadingBlack);
    gameLayer->addChild(loadingLayer);
    auto lm = LoadingManager::I();
    lm->blackLayer = loadingBlack;
    lm->container = loadingLayer;

    GameManager::I();  // the input gate starts closed
    // Comes after every manager has its layer, because the process may request a scene right away.
    startGame();
}

void GameMain::startGame() { Process::I()->start(); }

// The flag is set first, so a call that comes back here during the teardown returns at once.
// Clearing runningRoot keeps the destructor from releasing a second time.
void GameMain::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (runningRoot == this) runningRoot = nullptr;
    auto keep = self();  // the host may drop its last reference while the teardown runs
    GameManager::I()->destoryGame();
}

// The last flag is accepted but has no effect. The returned id is what unsubscribe() needs to
// remove the handler.
rt::ListenerId GameMain::subscribe(const std::string& type, rt::Listener handler, bool useCapture, int priority,
                                   bool) {
    return addEventListener(type, std::move(handler), useCapture, priority);
}

void GameMain::unsubscribe(rt::ListenerId id) { removeEventListener(id); }

}  // namespace gamebase
