// The leaderboard client with its overlays on a whole headless runtime (virtual clock, the built
// art), a stand-in server, and no client state left behind.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GrownUpCheck.h"
#include "RankTestServer.h"
#include "core/Singletons.h"
#include "rank/manager/RankManager.h"
#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankLib.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/timer/TimerManager.h"
#include "rank/ui/InputTxtItem.h"
#include "rank/ui/TouchScreenButton.h"
#include "rank/ui/UIManager.h"
#include "rank/ui/UITips.h"
#include "runtime/Compositor.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/Pictures.h"

namespace ranktest {

class RankUiFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    // Held by pointer so that TearDown can choose the order of destruction. The runtime stays null
    // until boot() or start().
    std::unique_ptr<RankTestServer> server;
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::string> logLines;

    void SetUp() override {
        rt::Log::setQuiet(true);
        drop();
        dir = std::filesystem::temp_directory_path() /
              ("kv_rank_ui_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "storage");
        server = std::make_unique<RankTestServer>();
        ::setenv("KV_RANK_URL", server->url().c_str(), 1);
    }
    void TearDown() override {
        core::Singletons::releaseAll();
        drop();
        runtime.reset();
        server.reset();
        ::unsetenv("KV_RANK_URL");
        rt::Log::setSink({});
        rt::Log::setQuiet(false);
        std::filesystem::remove_all(dir);
    }
    static void drop() {
        rank::PostLoaderEx::reset();
        rank::ObjectPool::reset();
        rank::TimerManager::reset();
        rank::RankPlatform::I().unbind();
    }
    rt::Runtime& boot(int w = 1024, int h = 768, bool render = false) {
        // The shell's grown-up check is not part of this library's tests (it has its own): here it
        // lets every request through, as a grown-up who answers would. Set at each boot, because a
        // test may release every single instance between boots.
        core::GrownUpCheck::I().ask = [](std::function<void()> passed) { passed(); };
        rt::Runtime::Options o;
        o.screenWidth = w;
        o.screenHeight = h;
        o.headless = true;
        o.render = render;
        o.storageDir = (dir / "storage").string();
        o.documentsDir = (dir / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
        rt::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        return *runtime;
    }
    // Boots, starts the client with two boards (or `boards` of them) and waits for its save file.
    rank::RankManager& start(int w = 1024, int h = 768, int boards = 2, bool render = false) {
        boot(w, h, render);
        auto& m = rank::RankManager::I();
        m.init(runtime->stagePtr(), nullptr, 50000);
        // The games' names as the game list spells them (five ideographs each).
        const char* names[] = {"塔罗翻翻乐", "飞机大冒险", "成语打地鼠", "路口小交警", "巧算二十四", "海龟吐泡泡", "海底抓抓乐"};
        for (int i = 1; i <= boards; ++i) m.registerRank(i, names[(i - 1) % 7]);
        runUntil([&] { return m.ok(); }, 24);
        return m;
    }
    template <class Pred>
    bool runUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) runtime->step();
        return done();
    }
    rank::UIManager& ui() { return rank::UIManager::I(); }
    std::string tipText() {
        auto t = ui().tips();
        return t ? t->text() : "";
    }

    // Input as a finger gives it, in stage pixels.
    void tapAt(float x, float y) {
        runtime->stage().pointerDown(x, y);
        runtime->stage().pointerUp(x, y);
    }
    void tap(const rt::DisplayObject& o) {
        const rt::Rect r = o.getBounds(nullptr);
        tapAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void tap(const std::shared_ptr<rank::TouchScreenButton>& b) {
        ASSERT_TRUE(b);
        tap(*b->skin());
    }
    // Taps the field to focus it and types, as the keyboard does.
    void type(const std::shared_ptr<rank::InputTxtItem>& f, const std::string& text) {
        ASSERT_TRUE(f && f->field());
        tap(*f->field());
        ASSERT_EQ(runtime->stage().focus(), f->field());
        runtime->stage().textInput(text);
    }
    bool logContains(const std::string& s) const {
        for (auto& l : logLines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    void shot(const std::string& name) {
        if (!runtime->compositor()) return;
        const auto d = std::filesystem::path(KV_RANK_SHOTS);
        std::filesystem::create_directories(d);
        EXPECT_TRUE(runtime->compositor()->screenshot((d / (name + ".png")).string()));
        kvsupport::expectScreen(*runtime, "rank/" + name);
    }
};

}  // namespace ranktest
