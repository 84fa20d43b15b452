#pragma once
// The game on a headless runtime: framework and game art, short silent sounds, a question bank
// written per test, and the framework tests' host screen around the root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/SilentWav.h"
#include "TestHost.h"
#include "contract/ZavGameEvent.h"
#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "games/bopkin/display/scene/game/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace bktest {

namespace fs = std::filesystem;

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class BopkinFixture : public ::testing::Test {
protected:
    // The bank the next launch reads; none means no file at all.
    std::optional<std::string> bank = slurp(KV_BOPKIN_BANK);
    bool render = false;
    std::shared_ptr<fwtest::TestHost> host;
    std::vector<std::string> tips;

    void SetUp() override {
        rt::Log::setQuiet(true);
        dir_ = fs::temp_directory_path() /
               ("kv_bopkin_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        for (const char* d : {"sound", "storage", "docs", "lib1/que/chengyu"}) fs::create_directories(dir_ / d);
        for (const char* n : {"sound_b_click", "sound_b_star", "sound_b_win", "sound_b_lose", "sound_b_right",
                              "sound_b_wrong", "bopkin.s_game_name", "bopkin.s_bg", "bopkin.s_next_word",
                              "bopkin.s_right", "bopkin.s_wrong"})
            kvsupport::writeSilentWav(dir_ / "sound" / (std::string(n) + ".wav"), 200);
    }

    void TearDown() override {
        if (host && host->game) host->game->destroy();
        bopkin::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        host.reset();
        rt_.reset();
        fs::remove_all(dir_);
    }

    // A runtime and a host with the game in it, reading `bank`.
    void launch() {
        if (!rt_) {
            rt::Runtime::Options o;
            o.assetDir = dir_.string();
            o.storageDir = (dir_ / "storage").string();
            o.documentsDir = (dir_ / "docs").string();
            o.render = render;
            o.seed = 11;
            rt_ = std::make_unique<rt::Runtime>(o);
            ASSERT_TRUE(rt_->art().loadModule(KV_GAMEBASE_ART));
            ASSERT_TRUE(rt_->art().loadModule(KV_BOPKIN_ART));
        }
        auto bankPath = dir_ / "lib1/que/chengyu/word.txt";
        fs::remove(bankPath);
        if (bank) std::ofstream(bankPath, std::ios::binary) << *bank;
        if (!host) {
            host = std::make_shared<fwtest::TestHost>();
            host->listen();
            host->addEventListener(contract::ZavGameEvent::SHOW_TIPS, [this](rt::Event& e) {
                if (auto* z = dynamic_cast<contract::ZavGameEvent*>(&e))
                    if (auto* s = std::any_cast<std::string>(&z->data)) tips.push_back(*s);
            }, true);
            stage().addChild(host);
        }
        host->launch(std::make_shared<bopkin::Zav_bopkin>());
    }

    rt::Runtime& runtime() { return *rt_; }
    rt::Stage& stage() { return rt_->stage(); }
    void frames(int n) { rt_->runFrames(n); }
    void runFor(double ms) { rt_->runFor(ms); }

    std::string sceneName() {
        auto sm = gamebase::SceneManager::peek();
        auto s = sm ? sm->scene() : nullptr;
        return s ? s->name() : "";
    }
    std::shared_ptr<bopkin::SceneGame> game() {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<bopkin::SceneGame>(sm ? sm->scene() : nullptr);
    }
    rt::DisplayObjectPtr find(const std::string& n) {
        auto c = std::dynamic_pointer_cast<rt::Container>(gamebase::AppVO::ROOT.lock());
        return c ? c->findByName(n) : nullptr;
    }
    std::shared_ptr<bopkin::GameSingleton> gs() { return bopkin::GameSingleton::I(); }

    void tapAt(rt::Point p) {
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
    }
    void tap(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        tapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Where a finger hits a mole: the sign it holds while standing.
    void tapMole(const bopkin::Susliks& m) { tapAt(m.content()->localToGlobal({0, -40})); }

    int played(const std::string& name) const {
        int n = 0;
        for (auto& p : rt_->sound().history()) n += p.name == name;
        return n;
    }

    // Cover -> bank -> game scene, then the countdown.
    void startPlaying() {
        auto start = find("start_btn");
        ASSERT_TRUE(start);
        tap(*start);
        frames(2);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(gamebase::GameManager::I()->canClick);
        frames(24 * 5);
        ASSERT_TRUE(gamebase::GameManager::I()->canClick);
        ASSERT_TRUE(game()->playing());
    }

    // A mole made to stand with character c.
    std::shared_ptr<bopkin::Susliks> standing(size_t i, const std::string& c) {
        auto m = game()->susliks().at(i);
        m->setData(c);
        m->setStatus(bopkin::Susliks::STATUS_STAND);
        return m;
    }
    // The word box showing this idiom with these blanks, the slide finished.
    void ask(const std::string& word, std::vector<int> blanks) {
        game()->wordBox()->setQuestion(bopkin::QuestionVO{word, std::move(blanks)});
        frames(26);
    }
    std::vector<std::string> cellTexts() {
        std::vector<std::string> out;
        for (auto& it : game()->wordBox()->items()) out.push_back(it->text());
        return out;
    }

private:
    fs::path dir_;
    std::unique_ptr<rt::Runtime> rt_;
};

}  // namespace bktest
