// The player's sound switches in the whole app (real art, sounds and games, headless, virtual clock):
// music off silences the map music and a game's music, effects off a game's effects and title voice;
// the switches are tapped in the settings box, kept across a restart and honoured from the first
// sound; the box's two menu buttons keep their places and behaviour.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/AppEntry.h"
#include "core/Single.h"
#include "core/UserSettings.h"
#include "gamebase/utils/ISound.h"
#include "runtime/Clip.h"
#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/backend/HeadlessBackend.h"
#include "shell/GameConst.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/manager/VolumeManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace {

namespace fs = std::filesystem;

class SoundSwitchTest : public ::testing::Test {
protected:
    fs::path root;
    std::unique_ptr<rt::Runtime> runtime;
    std::unique_ptr<rt::HeadlessBackend> backend;
    std::unique_ptr<rt::ScriptRunner> script;

    void SetUp() override {
        root = fs::temp_directory_path() / ("kv_sound_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "storage");
        rt::Log::setQuiet(true);
    }
    void TearDown() override {
        stop();
        rt::Log::setQuiet(false);
        fs::remove_all(root);
    }
    void start() {
        rt::Runtime::Options o;
        o.headless = true;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
        backend = std::make_unique<rt::HeadlessBackend>();
        runtime->setBackend(backend.get());
        script = std::make_unique<rt::ScriptRunner>(*runtime);
        kvAppStart(*runtime, script.get());
    }
    // As the app ends: the runtime shuts down and takes the shell with it.
    void stop() {
        script.reset();
        if (runtime) runtime->setBackend(nullptr);
        runtime.reset();
        backend.reset();
        core::Singletons::releaseAll();
        shell::ObjectPool::clear();
        shell::GameConst::resetDefaults();
        shell::AppVO::resetDefaults();
    }
    void writeSettings(const std::string& json) { std::ofstream(root / "storage" / core::UserSettings::FILE_NAME) << json; }
    void run(const std::string& lines) {
        ASSERT_TRUE(script->loadString(lines, "test.kvs") && script->run()) << script->error();
    }
    std::string screen() const {
        auto cur = shell::WindowManager::exists() ? shell::WindowManager::I().currentUI() : nullptr;
        return cur ? cur->className() : "none";
    }
    // The volume the mixer is given for a playing channel (the runtime's master is 1 here).
    float volumeOf(rt::Sound::Channel ch) const {
        EXPECT_NE(ch, 0);
        EXPECT_TRUE(runtime->sound().isPlaying(ch));
        return runtime->sound().volume(ch);
    }
    float mapMusic() const { return volumeOf(shell::VolumeManager::I().channelOf("bg1")); }
    float gameSound(const std::string& name) const {
        auto it = gamebase::ISound::dict().find(name);
        if (it == gamebase::ISound::dict().end()) {
            ADD_FAILURE() << name << " is not playing";
            return -1;
        }
        return volumeOf(it->second);
    }
    // The volume the last play of `name` started at (for sounds that may be over by now).
    float startedAt(const std::string& name) const {
        const auto& h = runtime->sound().history();
        for (auto it = h.rbegin(); it != h.rend(); ++it)
            if (it->name == name) return it->volume;
        ADD_FAILURE() << name << " never played";
        return -1;
    }
    void activate() {
        rt::Event ev(rt::Event::ACTIVATE);
        runtime->stage().dispatchEvent(ev);
    }
    void toMap() {
        run("wait 4500ms");
        ASSERT_EQ(screen(), "UIMap1");
    }
    // Building 3's game: its cover (title voice), then play (its music and its first effect).
    void intoGame() {
        run("tap **/c3\nwait 8s");
        ASSERT_EQ(screen(), "UIGame");
        run("tap **/start_btn\nwait 6s");
    }
    int stateFrame(const std::string& toggle) const {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(script->find("**/BoxSetting/**/" + toggle + "/state_mc"));
        EXPECT_TRUE(clip) << toggle;
        return clip ? clip->currentFrame() : 0;
    }
};

TEST_F(SoundSwitchTest, MusicOffSilencesTheMapMusicAndAGamesMusicButNoEffect) {
    writeSettings(R"({"music": false, "effects": true})");
    start();
    toMap();
    EXPECT_EQ(mapMusic(), 0.0f);
    activate();  // the activation sets the master volume back to 1: the switch still wins
    EXPECT_EQ(mapMusic(), 0.0f);

    intoGame();
    EXPECT_EQ(startedAt("sound_change_page"), 1.0f);
    EXPECT_EQ(startedAt("bopkin.s_game_name"), 1.0f);
    EXPECT_EQ(gameSound("bopkin.s_bg"), 0.0f);
    gamebase::ISound::setAllVolume(1);  // the game's own activation
    EXPECT_EQ(gameSound("bopkin.s_bg"), 0.0f);
    EXPECT_EQ(startedAt("bopkin.s_next_word"), 1.0f);
}

TEST_F(SoundSwitchTest, EffectsOffSilencesAGamesEffectsAndTitleVoiceButNotTheMusic) {
    writeSettings(R"({"music": true, "effects": false})");
    start();
    toMap();
    EXPECT_EQ(mapMusic(), 1.0f);

    intoGame();
    EXPECT_EQ(startedAt("sound_change_page"), 0.0f);
    EXPECT_EQ(startedAt("bopkin.s_game_name"), 0.0f);
    EXPECT_EQ(startedAt("bopkin.s_next_word"), 0.0f);
    EXPECT_EQ(startedAt("sound_b_click"), 0.0f);
    EXPECT_EQ(gameSound("bopkin.s_bg"), 1.0f);
    gamebase::ISound::setAllVolume(1);
    EXPECT_EQ(gameSound("bopkin.s_bg"), 1.0f);
}

TEST_F(SoundSwitchTest, TheSwitchesAreTappedInTheSettingsBoxAndKeptAcrossARestart) {
    start();
    toMap();
    EXPECT_EQ(mapMusic(), 1.0f);
    run("tap **/setting_btn\nwait 2 frames\nexpect visible **/BoxSetting/**/music_btn\nexpect visible **/BoxSetting/**/effects_btn");
    EXPECT_EQ(stateFrame("music_btn"), 1);
    EXPECT_EQ(stateFrame("effects_btn"), 1);
    auto board = script->find("**/BoxSetting/**/board_btn");
    auto more = script->find("**/BoxSetting/**/more_btn");
    ASSERT_TRUE(board && more);
    const float boardAlpha = board->alpha, moreAlpha = more->alpha;

    run("tap **/BoxSetting/**/music_btn\nwait 2 frames");
    EXPECT_EQ(stateFrame("music_btn"), 2);
    EXPECT_EQ(mapMusic(), 0.0f) << "the map music plays on under the box and goes silent at once";
    run("tap **/BoxSetting/**/effects_btn\nwait 2 frames");
    EXPECT_EQ(stateFrame("effects_btn"), 2);
    // The menu buttons keep their places and their states.
    EXPECT_EQ(board->x, -130.0f);
    EXPECT_EQ(board->y, 40.0f);
    EXPECT_EQ(more->x, 130.0f);
    EXPECT_EQ(more->y, 40.0f);
    EXPECT_EQ(board->alpha, boardAlpha);
    EXPECT_EQ(more->alpha, moreAlpha);
    run("tap **/BoxSetting/**/close_btn\nwait 2 frames");
    EXPECT_FALSE(script->find("**/BoxSetting")) << "the close button closes the box as before";

    stop();
    start();
    // Honoured from the very first sound: the map music starts silent.
    toMap();
    EXPECT_EQ(runtime->sound().history().front().name, "sound_b_bg1");
    EXPECT_EQ(runtime->sound().history().front().volume, 0.0f);
    EXPECT_EQ(mapMusic(), 0.0f);
    run("tap **/setting_btn\nwait 2 frames");
    EXPECT_EQ(stateFrame("music_btn"), 2);
    EXPECT_EQ(stateFrame("effects_btn"), 2);
    run("tap **/BoxSetting/**/music_btn\nwait 2 frames");
    EXPECT_EQ(stateFrame("music_btn"), 1);
    EXPECT_EQ(mapMusic(), 1.0f);
    EXPECT_TRUE(core::UserSettings::I().music());
    EXPECT_FALSE(core::UserSettings::I().effects());
}

}  // namespace
