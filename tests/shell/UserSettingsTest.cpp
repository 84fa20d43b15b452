// The player's settings file (sound switches, window mode) and how the root follows a resized screen
// once the device kind is chosen.
#include "ShellFixture.h"

#include "core/UserSettings.h"
#include "shell/Kelvanto_Android.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/SoundController.h"
#include "shell/manager/VolumeManager.h"

using namespace shell;
using namespace shelltest;
using Kind = core::UserSettings::Kind;

namespace {

// Checks the saved switches through the real settings file, through the two sound managers that
// obey them, and then the app root's fit when the stage changes size. Each test boots a runtime
// first; restart() stands for a new run, so what is checked after it has come back from disk. The
// sound test reads volumes from the runtime's mixer, and the resize test reads the root's own
// scale and position.
class Settings : public ShellFixture {
protected:
    fs::path file() const { return root / "storage" / core::UserSettings::FILE_NAME; }
    // A new run of the app: the settings read again from the file.
    void restart() {
        // The settings are read when the singleton is built, so the old one has to go first.
        // References taken before this call must be fetched again.
        core::Singletons::releaseAll();
        core::UserSettings::I();
    }
};

}  // namespace

TEST_F(Settings, WithoutAFileEverythingSoundsAndNoWindowModeIsKnown) {
    boot();
    auto& s = core::UserSettings::I();
    EXPECT_TRUE(s.music());
    EXPECT_TRUE(s.effects());
    // The optional keeps "no mode stored" apart from a stored false, which means windowed.
    EXPECT_FALSE(s.fullScreen().has_value());
    EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
}

TEST_F(Settings, AnUnreadableFileOrMemberFallsBackToItsDefault) {
    struct Case {
        const char* text;
        bool music, effects;
        std::optional<bool> full;
        bool logged;
    } cases[] = {
        {"not json at all", true, true, std::nullopt, true},
        {"[false, false]", true, true, std::nullopt, true},
        {R"({"music": "off", "effects": false})", true, false, std::nullopt, false},
        {R"({"music": false, "window": "maximised"})", false, true, std::nullopt, false},
        {R"({"effects": 0, "window": "windowed"})", true, true, false, false},
    };
    boot();
    // Members fall back one by one: in the third row "off" is no boolean, so music stays true,
    // while the valid false for effects is taken. Only text that is not a JSON object is logged; a
    // member of the wrong type passes silently.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        spit(file(), c.text);
        // Without this the third row, which expects no message, would find the second row's.
        logLines.clear();
        restart();
        auto& s = core::UserSettings::I();
        EXPECT_EQ(s.music(), c.music);
        EXPECT_EQ(s.effects(), c.effects);
        EXPECT_EQ(s.fullScreen(), c.full);
        EXPECT_EQ(logged("settings: settings.json is unreadable; using the defaults"), c.logged);
    }
}

TEST_F(Settings, EachChangeIsWrittenAtOnceAndReadBackOnTheNextRun) {
    boot();
    core::UserSettings::I().setEffects(false);
    core::UserSettings::I().setFullScreen(false);
    restart();
    EXPECT_TRUE(core::UserSettings::I().music());
    EXPECT_FALSE(core::UserSettings::I().effects());
    // An empty optional is unequal to false, so this fails if the stored mode was lost on the way.
    EXPECT_EQ(core::UserSettings::I().fullScreen(), false);
    core::UserSettings::I().setMusic(false);
    core::UserSettings::I().setEffects(true);
    restart();
    EXPECT_FALSE(core::UserSettings::I().music());
    EXPECT_TRUE(core::UserSettings::I().effects());
}

TEST_F(Settings, TheShellManagersMultiplyTheirVolumesByTheSwitchOfTheirKind) {
    boot();
    auto& music = VolumeManager::I();
    auto& fx = SoundController::instance();
    ASSERT_GT(music.play("bg1", -1), 0);
    ASSERT_GT(fx.play("change_page"), 0);
    auto& snd = runtime->sound();
    // The channels are looked up while both sounds play; the mixer's volume then shows the product
    // of manager volume and switch.
    const int bg = music.channelOf("bg1"), page = fx.channelOf("change_page");
    core::UserSettings::I().setMusic(false);
    EXPECT_EQ(snd.volume(bg), 0.0f);
    EXPECT_EQ(snd.volume(page), 1.0f);
    // Activation and soundOn set their volumes back to 1: the switch stays in force.
    music.setGlobalVolume(1);
    music.soundOn();
    runUntil(2000);
    EXPECT_EQ(snd.volume(bg), 0.0f);
    core::UserSettings::I().setEffects(false);
    EXPECT_EQ(snd.volume(page), 0.0f);
    core::UserSettings::I().setMusic(true);
    // The manager's own 1 was kept while the switch was off, so switching on gives 1 x 1 without a
    // new play().
    EXPECT_EQ(snd.volume(bg), 1.0f);
    // Deactivation still mutes what the switch lets through.
    music.setGlobalVolume(0);
    EXPECT_EQ(snd.volume(bg), 0.0f);
}

TEST_F(Settings, AResizeAfterTheFirstStartFitsTheRootAndKeepsTheDeviceKind) {
    LoadUIManager::unbind("UIMap1");
    boot(1136, 640);
    auto app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    runUntil(1100);
    // The design size is already set but the layers are not yet built, so the resizes reach the
    // root in the middle of its start.
    ASSERT_NE(app->state(), Kelvanto_Android::Stage::LayersBuilt);
    ASSERT_EQ(AppVO::STAGE_WIDTH, 1136u);
    struct Case {
        int w, h;
        float scale, x, y;
    } cases[] = {
        {2272, 1280, 2.0f, 0, 0},        // same shape: scaled only
        {1136, 1280, 1.0f, 0, 320},      // taller: bars above and below
        {2000, 640, 1.0f, 432, 0},       // wider: bars left and right
        {1024, 768, 1024.0f / 1136.0f, 0, (768 - 640 * 1024.0f / 1136.0f) / 2},
    };
    // The scale is the smaller of w / 1136 and h / 640, and the spare room is halved. For 2000x640
    // that is min(1.76, 1) = 1, leaving x = (2000 - 1136) / 2 = 432.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No frame runs before the checks, so the fit happens inside resize(). It starts from the
        // design size each time: after the 2x row the next one expects 1 again.
        runtime->stage().resize(c.w, c.h);
        EXPECT_FLOAT_EQ(app->scaleX, c.scale);
        EXPECT_FLOAT_EQ(app->scaleY, c.scale);
        EXPECT_FLOAT_EQ(app->x, c.x);
        EXPECT_FLOAT_EQ(app->y, c.y);
        EXPECT_EQ(AppVO::STAGE_WIDTH, 1136u);
        EXPECT_EQ(AppVO::STAGE_HEIGHT, 640u);
        EXPECT_EQ(AppVO::IOS_TYPE, 3u);
    }
    app->removeFromParent();
}
