// A whole runtime, headless, on the virtual clock, with a temporary install directory (the built
// art, data files of the test's choice, tiny sound assets) and temporary storage.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/SilentWav.h"
#include "runtime/Base64.h"
#include "runtime/Cipher.h"
#include "runtime/Clock.h"
#include "runtime/Device.h"
#include "runtime/TextField.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "shell/GameConst.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "core/Single.h"
#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/timer/TimerManager.h"

namespace shelltest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline const char* kGameList =
    R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
    R"(<play gameType="1" gameID="1" gameName="翻牌" gameUrl="g1/"/>)"
    R"(<play gameType="1" gameID="3" gameName="打地鼠" subject="1" gameUrl="g3/"/>)"
    R"(<play gameType="2" gameID="9" gameName="别的" gameUrl="g9/"/></games>)";

class ShellFixture : public ::testing::Test {
protected:
    fs::path root;
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::string> logLines;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kv_shell_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "app");
        fs::create_directories(root / "storage");
        fs::create_directories(root / "documents");
        fs::create_directory_symlink(fs::path(KV_TEST_GEN_DIR) / "art", root / "app" / "art");
        writeConfig("<config><debugMode value=\"0\"/></config>");
        writeGameList(kGameList);
        spit(root / "app" / "sound" / "sound_change_page.wav", kvsupport::silentWav(200));
        spit(root / "app" / "sound" / "sound_b_bg1.wav", kvsupport::silentWav(1000));
        // A player logged in to the leaderboard, whose server does not answer (nothing listens on
        // the discard port): a game's end uploads in the background instead of opening the login
        // box over the road under test. Tests of the leaderboard itself replace both.
        spit(root / "storage" / "rankuixx.sav", R"({"kid":"fixture-key"})");
        ::setenv("KV_RANK_URL", "http://127.0.0.1:9/api/Test.php", 1);
        rt::Log::setQuiet(true);
    }

    void TearDown() override {
        core::Singletons::releaseAll();
        shell::ObjectPool::clear();
        // The leaderboard channel forgets a transfer of this runtime that is still under way.
        rank::PostLoaderEx::reset();
        rank::TimerManager::reset();
        rank::ObjectPool::reset();
        rank::RankPlatform::I().unbind();
        rt::Log::setSink({});
        runtime.reset();
        shell::GameConst::resetDefaults();
        shell::AppVO::resetDefaults();
        ::unsetenv("KV_RANK_URL");
        rt::Log::setQuiet(false);
        fs::remove_all(root);
    }

    void writeConfig(const std::string& xml) { writeEncrypted(root / "app" / "lib1" / "c.config", xml); }
    void writeGameList(const std::string& xml) { writeEncrypted(root / "app" / "lib1" / "data" / "data.word", xml); }
    void writeEncrypted(const fs::path& p, const std::string& xml) {
        spit(p, *rt::Cipher::encrypt(rt::Cipher::Algo::AES, xml, shell::GameConst::PRIVATE_KET()));
    }

    // A headless w x h runtime's options on the temporary folders; `render` draws, for screenshots.
    rt::Runtime::Options headlessOptions(int w, int h, bool render = false) const {
        rt::Runtime::Options o;
        o.screenWidth = w;
        o.screenHeight = h;
        o.headless = true;
        o.render = render;
        o.assetDir = (root / "app").string();
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        return o;
    }

    // Starts the runtime; `installDir` empty means the temporary one.
    rt::Runtime& boot(int w = 1024, int h = 768, const std::string& device = "android-tablet",
                      std::string installDir = "") {
        rt::Runtime::Options o = headlessOptions(w, h);
        if (!installDir.empty()) o.assetDir = installDir;
        o.device = device;
        runtime = std::make_unique<rt::Runtime>(o);
        rt::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        return *runtime;
    }

    bool logged(const std::string& line) const {
        for (auto& l : logLines)
            if (l == line) return true;
        return false;
    }
    bool loggedPrefix(const std::string& start) const {
        for (auto& l : logLines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    int soundPlays(const std::string& name) const {
        int n = 0;
        for (auto& r : runtime->sound().history()) n += r.name == name;
        return n;
    }
    // Frames until the clock has passed `ms`.
    void runUntil(double ms) {
        while (runtime->clock().now() < ms) runtime->step();
    }
};

}  // namespace shelltest
