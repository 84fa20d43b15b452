// Boxes, dim, countdown, loading, effects placement and scene changes through the hub.
#include <algorithm>

#include "FwFixture.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/display/box/BoxBase.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/HideBoxVO.h"
#include "gamebase/event/vo/ShowLoadingVO.h"
#include "gamebase/manager/BoxManager.h"
#include "gamebase/manager/LoadingManager.h"
#include "gamebase/manager/SceneManager.h"
#include "core/UserSettings.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/display/effect/EffectStar.h"
#include "gamebase/manager/EffectManager.h"
#include "gamebase/utils/GameObjectPool.h"
#include "tiny/SceneEnd.h"
#include "tiny/Zav_tiny.h"

using namespace gamebase;

namespace {

// Kept outside the boxes because showBox() makes them from a type alone, and because the counts
// must outlive a destroyed box.
struct BoxLog {
    int hides = 0, destroys = 0;
};
BoxLog boxLog;

class NoteBox : public BoxBase {
public:
    void destory() override {
        // Counts a box once however often destory() is called on it: a second call finds destored_
        // set and leaves before the count.
        if (destored_) return;
        ++boxLog.destroys;
        BoxBase::destory();
    }

protected:
    void onHide() override {
        ++boxLog.hides;
        BoxBase::onHide();
    }
};
// Differs from NoteBox in its type alone, which is enough for the replacement test to tell by name
// which box is showing.
class OtherBox : public NoteBox {};

class Managers : public fwtest::FwFixture {
protected:
    void SetUp() override {
        FwFixture::SetUp();
        // The log is shared by the whole program, so counts from an earlier test would otherwise
        // leak into this one.
        boxLog = {};
        game = std::make_shared<tiny::Zav_tiny>();
        // Joining the stage starts the game, so each test begins with the cover scene already
        // there.
        stage().addChild(game);
    }
    std::shared_ptr<tiny::Zav_tiny> game;
};

TEST_F(Managers, ABoxReplacingAnotherDestroysItWithoutHideAndKeepsOneDim) {
    auto gc = GameController::I();
    gc->showBox<NoteBox>();
    auto first = BoxManager::I()->box();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position().x, 512);
    EXPECT_EQ(first->position().y, 384);
    gc->showBox<OtherBox>();
    EXPECT_TRUE(first->destored());
    // Replacement goes straight to destory(). Had it taken the hide path, onHide() would have
    // raised this to 1.
    EXPECT_EQ(boxLog.hides, 0);
    EXPECT_EQ(BoxManager::I()->box()->name(), "OtherBox");
    // The second showBox() must reuse the dim already up; a second dim would make this 2 and
    // darken the screen twice.
    EXPECT_EQ(BoxManager::I()->blackLayer->numChildren(), 1);
    EXPECT_EQ(BoxManager::I()->container->numChildren(), 1);
}

TEST_F(Managers, HideCallsBackBeforeTheBoxGoesAndNoBoxMeansNoChange) {
    GameEventDispatcher::send(GameEvent::HIDE_BOX);  // nothing shown
    EXPECT_FALSE(BoxManager::I()->box());
    EXPECT_FALSE(BoxManager::I()->dim());

    GameController::I()->showBox<NoteBox>();
    auto box = BoxManager::I()->box();
    // Starts as true so that a callback that never runs fails the check below, just as one that
    // runs too late does.
    bool destoredAtCallback = true;
    GameEventDispatcher::send(GameEvent::HIDE_BOX, HideBoxVO{true, [&] { destoredAtCallback = box->destored(); }});
    EXPECT_FALSE(destoredAtCallback);
    EXPECT_TRUE(box->destored());
    EXPECT_FALSE(BoxManager::I()->box());
    // After a hide the dim object still exists but is off the display list, unlike the start of
    // this test, where none had been made.
    EXPECT_FALSE(BoxManager::I()->dim()->parent());
}

TEST_F(Managers, ASecondCountdownDropsTheFirstsCallback) {
    int first = 0, second = 0;
    GameController::I()->readyStart([&] { ++first; });
    // Ten frames fall inside the 12-frame grow, so the second countdown arrives while the first is
    // still growing.
    frames(10);
    GameController::I()->readyStart([&] { ++second; });
    EXPECT_EQ(BoxManager::I()->container->numChildren(), 1);
    // 120 frames are five seconds at 24 frames a second, long enough for a leftover callback of
    // the first countdown to show itself.
    frames(24 * 5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(BoxManager::I()->countdown());
    EXPECT_EQ(BoxManager::I()->container->numChildren(), 0);
    EXPECT_EQ(GameObjectPool::size("gamebase::ReadyStart"), 1u);  // back in its pool once
}

TEST_F(Managers, CountdownGrowsThenPlaysOnceAndEnds) {
    int done = 0;
    GameController::I()->readyStart([&] { ++done; });
    auto rs = BoxManager::I()->countdown();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->scaleX(), 0);
    frames(12);  // the 0.5 s grow
    EXPECT_FLOAT_EQ(rs->scaleX(), 1);
    int n = 0;
    // The limit of 200 ends the loop with a failed check, not a hang, if the callback does not
    // come.
    while (!done && n < 200) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(done, 1);
    // Counting began after the grow, so n covers the play alone. The tolerance accepts from
    // totalFrames() - 4 to totalFrames() frames.
    EXPECT_NEAR(n, rs->totalFrames() - 2, 2);
}

TEST_F(Managers, LoadingShowsPercentAndUpdatesInPlace) {
    auto gc = GameController::I();
    gc->showLoading();
    auto l = LoadingManager::I()->loading();
    ASSERT_TRUE(l);
    // Without a loaded and total amount there is no percentage to show, so the text stays empty.
    EXPECT_EQ(l->text(), "");
    EXPECT_EQ(LoadingManager::I()->blackLayer->numChildren(), 1);
    // 50 of 200 is 25%. The indicator already on screen is updated, which the pointer comparison
    // below proves.
    gc->showLoading(50, 200);
    EXPECT_EQ(LoadingManager::I()->loading(), l);
    EXPECT_EQ(l->text(), "25%");
    // 1 of 3 is 33.3…, shown as a whole percent. The point sent along must not move an indicator
    // that is already up.
    GameEventDispatcher::send(GameEvent::SHOW_LOADING,
                              ShowLoadingVO{std::vector<double>{1, 3}, rt::Point{100, 100}});
    EXPECT_EQ(l->text(), "33%");
    EXPECT_EQ(l->position().x, 512);  // the position stays
    gc->hideLoading();
    EXPECT_FALSE(LoadingManager::I()->loading());
    EXPECT_EQ(LoadingManager::I()->blackLayer->numChildren(), 0);
    EXPECT_FALSE(l->content()->parent());
}

TEST_F(Managers, SceneChangeKeepsOnlyTheClickSounds) {
    auto gm = GameManager::I();
    gm->startBoxSound("click");
    gm->startBoxSound("click2");
    gm->startBGSound("tiny.s_bg");
    gm->startSound("tiny.s_hit");
    GameController::I()->showScene<tiny::SceneEnd>();
    std::vector<std::string> kept;
    // Names stay in the dictionary after their sound stops, so the channel decides what counts as
    // kept. The list follows the dictionary's order, and the comparison at the end depends on it.
    for (auto& [n, ch] : ISound::dict())
        if (runtime().sound().isPlaying(ch)) kept.push_back(n);
    // The end scene plays its own "win"/"lose" after the change.
    std::erase(kept, std::string("sound_b_lose"));
    // Which of the two plays depends on GameSingleton's win flag, so both names are taken out.
    std::erase(kept, std::string("sound_b_win"));
    EXPECT_EQ(kept, (std::vector<std::string>{"sound_b_click", "sound_b_click2"}));
}

TEST_F(Managers, BackgroundSoundRepeats999Times) {
    GameManager::I()->startBGSound("tiny.s_bg");
    auto& h = runtime().sound().history();
    // Stops the test here if nothing was played, since back() on an empty history is undefined.
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.back().name, "tiny.s_bg");
    EXPECT_EQ(h.back().loops, 999);
}

// The player's switches: music is the background loop, everything else (the title voice, an own
// channel like a car's engine) an effect; a game setting its volumes never overrides a switch.
TEST_F(Managers, TheSoundSwitchesSilenceTheirKindWhateverVolumeTheGameSets) {
    auto gm = GameManager::I();
    auto& snd = runtime().sound();
    auto& settings = core::UserSettings::I();
    gm->startBGSound("tiny.s_bg");
    gm->startSound("tiny.s_game_name");
    // This channel is held by its returned handle and not looked up by name, so it shows that the
    // effects switch reaches such channels too.
    const auto engine = ISound::startChannel("tiny.s_hit", -1);
    const auto bg = ISound::dict().at("tiny.s_bg"), voice = ISound::dict().at("tiny.s_game_name");
    struct Case {
        bool music, effects;
        // Each row gives the two switches and the volumes they must lead to. The last row turns
        // both on again, so sounds silenced by the row before must come back to 1.
        float bg, fx;
    } cases[] = {{false, true, 0, 1}, {true, false, 1, 0}, {false, false, 0, 0}, {true, true, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.effects));
        settings.setMusic(c.music);
        settings.setEffects(c.effects);
        EXPECT_EQ(snd.volume(bg), c.bg);
        EXPECT_EQ(snd.volume(voice), c.fx);
        EXPECT_EQ(snd.volume(engine), c.fx);
        gm->setAllVolume(0);  // deactivated, then active again
        EXPECT_EQ(snd.volume(bg), 0.0f);
        gm->setAllVolume(1);
        // Full volume from the game must not undo a switch: in the first row the music stays at 0
        // here while the engine returns to 1.
        EXPECT_EQ(snd.volume(bg), c.bg);
        EXPECT_EQ(snd.volume(engine), c.fx);
    }
    settings.setEffects(false);
    gm->startBoxSound("click");
    EXPECT_EQ(snd.history().back().volume, 0.0f) << "a sound started while its kind is off starts silent";
    // The test leaves the effects switched off, so the settings are released to keep that from
    // reaching later tests.
    core::UserSettings::release();
}

TEST_F(Managers, EffectsArePooledAndTakeNoInput) {
    int ended = 0;
    GameController::I()->showRightWrong(true, rt::Point{200, 100});
    GameController::I()->showEffect(classOf<EffectStar>(), std::nullopt, {}, 1, [&] { ++ended; });
    auto layer = EffectManager::I()->container;
    // Asserted, not expected, because the lines below read child 0.
    ASSERT_EQ(layer->numChildren(), 2);
    EXPECT_EQ(layer->getChildAt(0)->name, "EffectRight");
    EXPECT_EQ(layer->getChildAt(0)->x, 200);
    EXPECT_FALSE(layer->mouseEnabled);
    EXPECT_FALSE(layer->mouseChildren);
    // One second at 24 frames a second, enough for both effects to finish and leave the layer.
    frames(24);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(GameObjectPool::size("gamebase::EffectStar"), 1u);
    GameController::I()->showStar();
    EXPECT_EQ(GameObjectPool::size("gamebase::EffectStar"), 0u);  // the pooled one is reused
}

TEST_F(Managers, InputGateOpensWithEverySceneAndResetsOnTeardown) {
    EXPECT_TRUE(GameManager::I()->canClick);  // the cover scene exists
    // Closed by hand so that the open gate seen after the scene change can only come from that
    // change.
    GameManager::I()->canClick = false;
    GameController::I()->showScene<tiny::SceneEnd>();
    EXPECT_TRUE(GameManager::I()->canClick);
    game->destroy();
    EXPECT_FALSE(GameManager::I()->canClick);  // a fresh manager
}

}  // namespace
