#pragma once
// One mini-game on a headless runtime: the framework's and the game's art, short silent sounds for
// the names the game plays, asset files written per test (question banks), and the test host
// screen around the root, which ends the game from inside its EXIT_GAME as the app's host does.
//
//   class OrakuTest : public kvsupport::GameFixture<oraku::Zav_oraku, oraku::GameSingleton> {
//   protected:
//       OrakuTest() : GameFixture("oraku", {"oraku.s_bg", "oraku.s_match"}) {}
//   };
//   TEST_F(OrakuTest, Plays) { launch(); tap(*find("start_btn")); frames(2); ... }
//
// The game's art is KV_ART_DIR/<word>.svg (tests/support's CMake helper defines KV_ART_DIR and
// KV_SHOTS_DIR). Tests read the display tree and act through the stage, as a player does.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "contract/TipsEventVO.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "support/SceneQuery.h"
#include "support/Shots.h"
#include "support/SilentWav.h"
#include "support/TapCheck.h"
#include "support/TestHost.h"

namespace kvsupport {

// `Singleton` is the game's GameSingleton (or void), released after the game at each test's end.
template <class Root, class Singleton = void>
class GameFixture : public ::testing::Test {
protected:
    GameFixture(std::string word, std::vector<std::string> gameSounds, int soundMs = 200)
        : word_(std::move(word)), sounds_(std::move(gameSounds)), soundMs_(soundMs) {}

    bool render = false;      // set before launch() to take screenshots
    std::uint64_t seed = 11;  // the runtime's seed (the framework's maths is seeded from it)
    int screenWidth = 1024, screenHeight = 768;  // the device screen (set before launch())
    // Asset-relative files written before each launch ("lib1/que/chengyu/word.txt" -> text).
    std::map<std::string, std::string> files;
    std::shared_ptr<fwtest::TestHost> host;
    std::vector<std::string> tips;

    void SetUp() override {
        rt::Log::setQuiet(true);
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kv_" + word_ + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        for (const char* d : {"sound", "storage", "docs"}) std::filesystem::create_directories(dir_ / d);
        std::vector<std::string> all = sharedSounds();
        all.insert(all.end(), sounds_.begin(), sounds_.end());
        for (auto& n : all) writeSilentWav(dir_ / "sound" / (n + ".wav"), soundMs_);
    }

    void TearDown() override {
        if (host && host->game) host->game->destroy();
        if constexpr (!std::is_void_v<Singleton>) Singleton::destory();
        gamebase::GameManager::I()->destoryGame();
        if (host) host->removeFromParent();
        host.reset();
        rt_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A runtime (made on the first call) and the host with a new root in it.
    void launch() {
        if (!rt_) {
            rt::Runtime::Options o;
            o.assetDir = dir_.string();
            o.storageDir = (dir_ / "storage").string();
            o.documentsDir = (dir_ / "docs").string();
            o.render = render;
            o.seed = seed;
            o.screenWidth = screenWidth;
            o.screenHeight = screenHeight;
            rt_ = std::make_unique<rt::Runtime>(o);
            ASSERT_TRUE(rt_->art().loadModule(std::string(KV_ART_DIR) + "/gamebase.svg"));
            ASSERT_TRUE(rt_->art().loadModule(std::string(KV_ART_DIR) + "/" + word_ + ".svg"));
        }
        for (auto& [rel, text] : files) {
            auto p = dir_ / rel;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << text;
        }
        if (!host) {
            host = std::make_shared<fwtest::TestHost>();
            host->listen();
            host->addEventListener(contract::ZavGameEvent::SHOW_TIPS, [this](rt::Event& e) {
                if (auto* z = dynamic_cast<contract::ZavGameEvent*>(&e))
                    if (auto* t = contract::TipsEventVO::read(z->data)) tips.push_back(t->text);
            }, true);
            stage().addChild(host);
        }
        host->launch(std::make_shared<Root>());
    }

    rt::Runtime& runtime() { return *rt_; }
    rt::Stage& stage() { return rt_->stage(); }
    const std::filesystem::path& dir() const { return dir_; }
    void frames(int n) { rt_->runFrames(n); }
    void runFor(double ms) { rt_->runFor(ms); }
    // Frames until `done` holds, at most `limit`; whether it held.
    template <class Pred>
    bool framesUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // The class name of the scene shown ("SceneCover"), "" when none.
    std::string sceneName() { return kvsupport::sceneName(); }
    std::shared_ptr<rt::Container> gameRoot() { return std::dynamic_pointer_cast<rt::Container>(gamebase::AppVO::ROOT.lock()); }
    rt::DisplayObjectPtr find(const std::string& name) {
        auto c = gameRoot();
        return c ? c->findByName(name) : nullptr;
    }

    void tapAt(rt::Point p) {
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
    }
    // Taps the middle of an object's bounds on the stage; the test fails when the press would
    // reach anything but the object (or one of its children). What the press hit.
    rt::DisplayObjectPtr tap(const rt::DisplayObject& o) { return kvsupport::tapChecked(stage(), o); }
    // The same at stage point p, which must reach o.
    rt::DisplayObjectPtr tapOn(const rt::DisplayObject& o, rt::Point p) { return kvsupport::tapChecked(stage(), o, p.x, p.y); }
    // A random player's tap at the middle of o, whatever it reaches (a box may cover o).
    void poke(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        tapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    bool pokeNamed(const std::string& name) {
        auto o = find(name);
        if (o) poke(*o);
        return static_cast<bool>(o);
    }
    // The named object tapped as tap() does; false when there is none or the tap missed it.
    bool tapNamed(const std::string& name) {
        auto o = find(name);
        if (!o) return false;
        return kvsupport::reaches(tap(*o).get(), *o);
    }

    // How often a sound name was started.
    int played(const std::string& name) const {
        int n = 0;
        for (auto& p : rt_->sound().history()) n += p.name == name;
        return n;
    }

    // Writes KV_SHOTS_DIR/<word>/<name>.png when rendering; a test looks at these by eye.
    void shot(const std::string& name) { kvsupport::shot(*rt_, word_, name); }

private:
    std::string word_;
    std::vector<std::string> sounds_;
    int soundMs_;
    std::filesystem::path dir_;
    std::unique_ptr<rt::Runtime> rt_;
};

}  // namespace kvsupport
