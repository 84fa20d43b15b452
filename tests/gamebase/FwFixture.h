#pragma once
// A headless runtime with the framework art, the tiny test game's art and a few short sounds, and
// a teardown that always runs the framework's own, so no test leaks a launch into the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/SilentWav.h"
#include "support/TapCheck.h"
#include "gamebase/GameManager.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"

namespace fwtest {

class FwFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        dir_ = std::filesystem::temp_directory_path() /
               ("kv_fw_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sound");
        std::filesystem::create_directories(dir_ / "storage");
        std::filesystem::create_directories(dir_ / "docs");
        for (const char* n : {"sound_b_click", "sound_b_click2", "sound_b_right", "sound_b_wrong", "sound_b_star",
                              "sound_b_win", "sound_b_lose", "tiny.s_game_name", "tiny.s_bg", "tiny.s_hit"})
            kvsupport::writeSilentWav(dir_ / "sound" / (std::string(n) + ".wav"), 250);
        rt::Runtime::Options o;
        o.assetDir = dir_.string();
        o.storageDir = (dir_ / "storage").string();
        o.documentsDir = (dir_ / "docs").string();
        rt_ = std::make_unique<rt::Runtime>(o);
        auto& art = rt_->art();
        if (!art.has("b_box")) {
            ASSERT_TRUE(art.loadModule(KV_GAMEBASE_ART));
        }
        if (!art.has("tiny.scene_cover")) {
            ASSERT_TRUE(art.loadModule(KV_TINY_ART));
        }
    }

    void TearDown() override {
        gamebase::GameManager::I()->destoryGame();
        rt_.reset();
        std::filesystem::remove_all(dir_);
    }

    rt::Runtime& runtime() { return *rt_; }
    rt::Stage& stage() { return rt_->stage(); }
    void frames(int n) { rt_->runFrames(n); }

    // A press and release at a stage point.
    void tapAt(float x, float y) {
        stage().pointerDown(x, y);
        stage().pointerUp(x, y);
    }
    // A tap on the centre of a display object's drawn bounds; the test fails when the press would
    // reach anything but the object (or one of its children). What the press hit.
    rt::DisplayObjectPtr tap(const rt::DisplayObject& o) { return kvsupport::tapChecked(stage(), o); }
    std::vector<std::string> playedNames() const {
        std::vector<std::string> out;
        for (auto& p : rt_->sound().history()) out.push_back(p.name);
        return out;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<rt::Runtime> rt_;
};

}  // namespace fwtest
