// The tiny game played through, alone on the display root and inside a host, with the exit box,
// and launched twice.
#include <algorithm>

#include <gtest/gtest-spi.h>

#include "FwFixture.h"
#include "support/TestHost.h"
#include "contract/ReadDataEventVO.h"
#include "contract/SaveDataEventVO.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/BoxManager.h"
#include "gamebase/manager/GameBoxManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/utils/Process.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/utils/LangUtil.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/ScriptRunner.h"
#include "tiny/GameSingleton.h"
#include "tiny/SceneGame.h"
#include "tiny/Zav_tiny.h"

using namespace gamebase;
using fwtest::TestHost;

namespace {

// Plays the tiny game through whole launches, directly on the stage and inside a TestHost, and
// checks what the player, the host and the singletons see at each step. The helpers look elements
// up by name under AppVO::ROOT, tap them and step the virtual frames, so a game has to be on
// display, and a hosted one initialised, before find() can give anything. Input opens only after
// the countdown, which is why most play goes through startPlaying(). The managers and
// GameSingleton are shared by successive launches, so several tests ask what an exit, a destroy or
// a dropped root leaves behind.
class Lifecycle : public fwtest::FwFixture {
protected:
    // The host listens before any game is added to it, so the messages of a launch are recorded
    // from the first one.
    std::shared_ptr<TestHost> makeHost() {
        auto h = std::make_shared<TestHost>();
        h->listen();
        stage().addChild(h);
        return h;
    }
    // Gives an empty name both when there is no manager and when there is no current scene. It
    // asks through peek(), which may be null before a game starts or after it has ended.
    std::string sceneName() {
        auto s = SceneManager::peek() ? SceneManager::peek()->scene() : nullptr;
        return s ? s->name() : "";
    }
    // Searches below the game's own root, not the whole stage. The result is null once the root is
    // gone, so a caller that dereferences it at once relies on the element being there.
    rt::DisplayObjectPtr find(const std::string& n) {
        auto root = AppVO::ROOT.lock();
        auto c = std::dynamic_pointer_cast<rt::Container>(root);
        return c ? c->findByName(n) : nullptr;
    }
    // Cover -> game: tap start, then let the countdown run out.
    void startPlaying() {
        auto start = find("start_btn");
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(start);
        tap(*start);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(GameManager::I()->canClick);  // closed while the countdown runs
        // 24 frames make one second, so this is 120 frames. Whatever the countdown leaves of them
        // is already play time.
        frames(24 * 5);
        ASSERT_TRUE(GameManager::I()->canClick);
    }
};

// Adding the game to the stage starts it synchronously: no frame is run anywhere in this test, yet
// the cover scene is already up.
TEST_F(Lifecycle, AloneOnTheDisplayRootItStartsByItself) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    EXPECT_FALSE(AppVO::LOADED());
    EXPECT_EQ(AppVO::ROOT.lock(), game);
    EXPECT_FALSE(tiny::Zav_tiny::canClickAtStart);  // closed between init and the cover scene
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_TRUE(GameManager::I()->canClick);
    auto layer = game->layer();
    ASSERT_TRUE(layer);
    std::vector<std::string> names;
    // The comparison covers the order as well as the names. Later children lie above earlier ones,
    // so boxes cover the scene and the loading layers cover both.
    for (auto& c : layer->children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"sceneLayer", "gameBoxLayer", "boxBlackLayer", "boxLayer",
                                               "effectLayer", "loadingBlackLayer", "loadingLayer"}));
    // Script paths find elements by class name: */SceneCover/start_btn.
    auto cover = find("SceneCover");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->typeName, "SceneCover");
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Container>(cover)->getChildByName("start_btn"));
    auto played = playedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "tiny.s_game_name"), played.end());
}

TEST_F(Lifecycle, HostedGameWaitsForInitAndPlaysToTheEnd) {
    auto host = makeHost();
    auto game = std::make_shared<tiny::Zav_tiny>();
    host->addChild(game);
    EXPECT_TRUE(AppVO::LOADED());
    EXPECT_EQ(sceneName(), "");  // hosted: nothing starts before init
    host->game = game;
    game->init("lib1/tiny/", "lib1/que/");
    EXPECT_EQ(AppVO::JOB_PATH, "lib1/tiny/");
    EXPECT_EQ(AppVO::QUE_PATH, "lib1/que/");
    EXPECT_EQ(sceneName(), "SceneCover");

    startPlaying();
    auto hit = find("hit_btn");
    ASSERT_TRUE(hit);
    tap(*hit);
    tap(*hit);
    // Two hits at 10 points each.
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, 20);
    frames(24 * 6);  // the dial fills after 5 s, the end scene follows 1 s later
    EXPECT_EQ(sceneName(), "SceneEnd");
    // Comparing the whole list also rules out a second report of the same score.
    EXPECT_EQ(host->shareScores, std::vector<int>{20});
    tap(*find("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_EQ(host->events.back(), contract::ZavGameEvent::HIDE_SHARE_BUTTON);
}

TEST_F(Lifecycle, BackButtonIgnoredWhileInputIsClosed) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    tap(*find("start_btn"));  // the countdown runs: canClick is false
    // tap() would fail if something covered the button, so the press does reach it and it is the
    // closed input that keeps the box away.
    tap(*find("back_btn"));
    EXPECT_FALSE(BoxManager::I()->box());
}

TEST_F(Lifecycle, ExitBoxPausesThenNoResumes) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    startPlaying();
    std::vector<std::string> order;
    // One listener sits on the stage and two on the game's dispatcher. All write to the same list,
    // which makes the order across both channels visible.
    stage().addEventListener(GameEvent::ACTIVE_PAUSE, [&](rt::Event&) { order.push_back("ACTIVE_PAUSE"); });
    GameEventDispatcher::I()->addListener(GameEvent::PAUSE_GAME, [&](GameEvent&) { order.push_back("PAUSE_GAME"); });
    GameEventDispatcher::I()->addListener(GameEvent::RESUME_GAME, [&](GameEvent&) { order.push_back("RESUME_GAME"); });
    tap(*find("back_btn"));
    ASSERT_TRUE(BoxManager::I()->box());
    EXPECT_EQ(order, (std::vector<std::string>{"ACTIVE_PAUSE", "PAUSE_GAME"}));
    EXPECT_TRUE(tiny::GameSingleton::I()->pause);
    auto scene = std::dynamic_pointer_cast<tiny::SceneGame>(SceneManager::I()->scene());
    // Read after the pause has taken hold, so the later comparison can demand exact equality.
    const double t = scene->clock->curTime();
    frames(48);
    EXPECT_EQ(scene->clock->curTime(), t);  // paused
    // The dim swallows presses: the game's button below cannot be hit.
    const int score = tiny::GameSingleton::I()->gameScore;
    // A plain tapAt, because tap() would fail the test when the press reaches the dim instead of
    // the button.
    tapAt(512, 420);
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, score);
    tap(*find("no_btn"));
    EXPECT_FALSE(BoxManager::I()->box());
    // The manager keeps its dim object after the box closes; only its place on the display is
    // given up.
    EXPECT_FALSE(BoxManager::I()->dim()->parent());
    EXPECT_EQ(order.back(), "RESUME_GAME");
    frames(48);
    EXPECT_GT(scene->clock->curTime(), t);
}

// The tests' tap helper fails a test whose tap lands on something else than it names.
TEST_F(Lifecycle, ATapThatLandsOnTheExitBoxInsteadOfTheButtonFailsTheTest) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    startPlaying();
    tap(*find("back_btn"));
    ASSERT_TRUE(BoxManager::I()->box());
    auto hit = find("hit_btn");
    ASSERT_TRUE(hit);
    // The expected failure is caught here and must contain this path, which names the object that
    // took the press. The nonfatal form of the macro may use the local variable hit; the fatal
    // form could not.
    EXPECT_NONFATAL_FAILURE(tap(*hit), "reaches stage/Zav_tiny/gameLayer/boxLayer/BoxExit");
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, 0);
    tap(*find("no_btn"));
    EXPECT_TRUE(kvsupport::reaches(tap(*hit).get(), *hit));
    // Points for one hit only: the tap that the box took earlier added nothing.
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, tiny::GameSingleton::HIT_POINTS);
}

TEST_F(Lifecycle, YesInsideAHostEndsTheGameFromItsOwnCallback) {
    auto host = makeHost();
    // The game is passed as a temporary, so the test keeps no owning pointer of its own. With one,
    // the weak pointer below could never expire.
    host->launch(std::make_shared<tiny::Zav_tiny>());
    std::weak_ptr<contract::IZavGame> weakGame = host->game;
    startPlaying();
    std::vector<std::string> stageEvents;
    stage().addEventListener(GameEvent::ACTIVE_CLOSE, [&](rt::Event&) { stageEvents.push_back("ACTIVE_CLOSE"); });
    int resumed = 0;
    GameEventDispatcher::I()->addListener(GameEvent::RESUME_GAME, [&](GameEvent&) { ++resumed; });
    tap(*find("back_btn"));
    // The pointer returned by find() lives until the end of this statement, so the button outlasts
    // its own callback even though the game is released during it.
    tap(*find("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_TRUE(weakGame.expired());  // released inside the chain, nothing touched it afterwards
    EXPECT_EQ(stageEvents, std::vector<std::string>{"ACTIVE_CLOSE"});
    // Leaving through yes closes the box without resuming the round.
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(GameEventDispatcher::exists());
    EXPECT_FALSE(SceneManager::peek());
    EXPECT_FALSE(BoxManager::peek());
    EXPECT_FALSE(Process::peek());
    EXPECT_EQ(host->numChildren(), 0);
    // Two more seconds, in which a timer or listener left behind would run against a game that is
    // gone.
    frames(48);  // nothing of the game fires later
}

TEST_F(Lifecycle, YesAloneDestroysTheRoot) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    startPlaying();
    tap(*find("back_btn"));
    tap(*find("yes_btn"));
    // With no host to let go of it, the root is destroyed but still owned by this test, so it can
    // be asked about its state.
    EXPECT_TRUE(game->destroyed());
    EXPECT_FALSE(SceneManager::peek());
    EXPECT_FALSE(GameBoxManager::peek());
    frames(24);
}

TEST_F(Lifecycle, SecondLaunchBehavesLikeTheFirst) {
    auto host = makeHost();
    auto runOnce = [&] {
        // The sound history grows across launches. Remembering its length lets each run return
        // only its own sounds.
        const size_t before = runtime().sound().history().size();
        host->launch(std::make_shared<tiny::Zav_tiny>());
        EXPECT_EQ(sceneName(), "SceneCover");
        EXPECT_TRUE(GameManager::I()->canClick);
        GameController::I()->showLoading(1, 3);
        auto loading = find("Loading");
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(loading);
        GameController::I()->hideLoading();
        startPlaying();
        frames(24 * 6);
        EXPECT_EQ(sceneName(), "SceneEnd");
        tap(*find("back_btn"));
        tap(*find("yes_btn"));
        std::vector<std::string> names;
        auto& h = runtime().sound().history();
        for (size_t i = before; i < h.size(); ++i) names.push_back(h[i].name);
        return names;
    };
    auto first = runOnce();
    ASSERT_TRUE(host->exited);
    // Cleared so that the check after the second run proves a second exit and not the first one.
    host->exited = false;
    auto second = runOnce();
    EXPECT_TRUE(host->exited);
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // Nobody hits the button in either run, so each launch reports a score of 0 exactly once.
    EXPECT_EQ(host->shareScores, (std::vector<int>{0, 0}));
}

}  // namespace

namespace {

TEST_F(Lifecycle, MessagesToTheHostTravelOnTheRootWithoutBubbling) {
    auto host = makeHost();
    host->launch(std::make_shared<tiny::Zav_tiny>());
    std::vector<contract::ZavGameEvent> seen;
    // The last argument, true, registers for the capture phase. An event that does not bubble
    // still passes its target's ancestors on the way down, and that is how the host gets it.
    host->addEventListener(contract::ZavGameEvent::SAVE_DATA, [&](rt::Event& e) {
        auto& ze = dynamic_cast<contract::ZavGameEvent&>(e);
        // The event is only borrowed during the dispatch, so a copy is kept for the checks further
        // down.
        seen.push_back(ze.clone());
        EXPECT_EQ(e.eventPhase, rt::EventPhase::Capturing);
        auto* vo = contract::SaveDataEventVO::read(ze.data);
        ASSERT_TRUE(vo);
        EXPECT_EQ(vo->text, "level=3");
        vo->done();
    }, true);
    // Starts with a value, so that finding it empty later proves the load callback ran and passed
    // on the missing data.
    std::optional<std::string> loaded = std::string("untouched");
    host->addEventListener(contract::ZavGameEvent::READ_DATA, [&](rt::Event& e) {
        auto* vo = contract::ReadDataEventVO::read(dynamic_cast<contract::ZavGameEvent&>(e).data);
        ASSERT_TRUE(vo);
        vo->answer(std::nullopt);  // nothing stored
    }, true);
    int bubbled = 0;
    stage().addEventListener(contract::ZavGameEvent::SHOW_TIPS, [&](rt::Event&) { ++bubbled; });
    bool saved = false;
    AppVO::save("level=3", [&] { saved = true; });
    AppVO::load([&](std::optional<std::string> s) { loaded = s; });
    AppVO::showTips(LangUtil::LOAD_QUESTION_ERROR);
    AppVO::pauseGame();
    AppVO::resumeGame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].bubbles);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(loaded.has_value());
    EXPECT_EQ(bubbled, 0);  // the stage is an ancestor too, but only listens in the bubble phase
    using E = contract::ZavGameEvent;
    // The list is compared whole: the five calls above give five messages in the same order, and
    // the launch itself adds none.
    EXPECT_EQ(host->events, (std::vector<std::string>{E::SAVE_DATA, E::READ_DATA, E::SHOW_TIPS, E::PAUSE_GAME,
                                                      E::RESUME_GAME}));
}

TEST_F(Lifecycle, ScenesMuteAndUnmuteOnTheHostsSleepAndWake) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    GameManager::I()->startBGSound("tiny.s_bg");
    // The channel is looked up while the music plays, and the same channel is asked after sleep
    // and after wake. The music is muted and brought back by its volume, not started anew.
    auto ch = ISound::dict().at("tiny.s_bg");
    contract::ZavGameEvent sleep(contract::ZavGameEvent::DEACTIVATE);
    stage().dispatchEvent(sleep);
    EXPECT_EQ(runtime().sound().volume(ch), 0);
    contract::ZavGameEvent wake(contract::ZavGameEvent::ACTIVATE);
    stage().dispatchEvent(wake);
    EXPECT_EQ(runtime().sound().volume(ch), 1);
    game->destroy();
    stage().dispatchEvent(sleep);  // no scene listens any more
}

}  // namespace

namespace {

TEST_F(Lifecycle, ARootDroppedWithoutDestroyDoesNotLeakIntoTheNext) {
    auto first = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(first);
    // Holding the old scene keeps it alive after its root is gone, so it can still be asked
    // whether it was destroyed.
    auto oldScene = SceneManager::I()->scene();
    stage().removeChild(first.get());
    // The last owning pointer the test has to the first root goes here, and destroy() was never
    // called on it.
    first.reset();
    auto second = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(second);
    EXPECT_TRUE(oldScene->destored());
    auto scene = SceneManager::I()->scene();
    ASSERT_TRUE(scene);
    EXPECT_NE(scene, oldScene);
    // The new scene has to hang in the second root's layers, not in those of the dropped one.
    EXPECT_TRUE(second->layer()->contains(scene->content().get()));
}

}  // namespace

namespace {

TEST_F(Lifecycle, AScriptPlaysTheGameByClassNamePaths) {
    auto game = std::make_shared<tiny::Zav_tiny>();
    stage().addChild(game);
    rt::ScriptRunner script(runtime());
    // The waits carry the play: 5 s outlast the countdown, and 7 s outlast the 5 s dial and the 1
    // s before the end scene.
    ASSERT_TRUE(script.loadString(R"(
expect visible **/SceneCover/start_btn
tap **/SceneCover/start_btn
expect exists **/boxLayer/ReadyStart
wait 5s
tap **/SceneGame/hit_btn
expect frame **/GameBox/back_btn 1
wait 7s
expect visible **/SceneEnd/cover_btn
tap **/SceneEnd/cover_btn
expect visible **/SceneCover
)", "tiny.script"));
    EXPECT_TRUE(script.run()) << script.error();
    // One hit gives 10 points, and going back to the cover does not clear them.
    EXPECT_EQ(tiny::GameSingleton::I()->gameScore, 10);
}

}  // namespace
