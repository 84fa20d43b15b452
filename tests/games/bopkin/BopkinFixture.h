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

#include "SceneGameProbe.h"
#include "support/GameFixture.h"
#include "contract/ZavGameEvent.h"
#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "games/bopkin/scenes/SceneGame.h"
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
inline constexpr const char* kBankPath = "lib1/que/chengyu/word.txt";

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class BopkinFixture : public kvsupport::GameFixture<bopkin::Zav_bopkin, bopkin::GameSingleton> {
protected:
    BopkinFixture()
        : GameFixture("bopkin", {"bopkin.s_game_name", "bopkin.s_bg", "bopkin.s_next_word", "bopkin.s_right",
                                 "bopkin.s_wrong"}) {}

    // The bank the next launch reads; none means no file at all.
    std::optional<std::string> bank = slurp(KV_BOPKIN_BANK);

    // A runtime and a host with the game in it, reading `bank`.
    void launch() {
        files.erase(kBankPath);
        std::filesystem::remove(dir() / kBankPath);
        if (bank) files[kBankPath] = *bank;
        GameFixture::launch();
    }

    bopkin::SceneGameProbe game() { return {}; }
    std::shared_ptr<bopkin::GameSingleton> gs() { return bopkin::GameSingleton::I(); }

    // Where a finger hits a mole: the sign it holds while standing.
    void tapMole(const bopkin::Susliks& m) { tapOn(*m.content(), m.content()->localToGlobal({0, -40})); }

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

};

}  // namespace bktest
