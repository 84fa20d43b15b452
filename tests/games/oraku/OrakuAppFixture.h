#pragma once
// The started app with the card game registered under its building: the road tests' fixture.
#include <gtest/gtest.h>

#include "Bot.h"
#include "OrakuFixture.h"
#include "support/AppRoadFixture.h"

namespace oktest {

class OrakuAppFixture : public kvsupport::AppRoadFixture<oraku::Zav_oraku, oraku::GameSingleton> {
protected:
    OrakuAppFixture() : AppRoadFixture("Zav_oraku", 1) {}

    void SetUp() override {
        AppRoadFixture::SetUp();
        writeSounds(oktest::gameSounds());
    }
    oraku::SceneGameProbe scene() { return {}; }
    // Plays the game scene with the bot until it ends; frames played.
    int play(int limit) {
        oktest::Bot bot;
        int frame = 0;
        while (sceneName() == "SceneGame" && frame < limit) {
            if (frame % 3 == 0) bot.act(*gameRoot(), runtime->stage());
            runtime->step();
            ++frame;
        }
        return frame;
    }
};

}  // namespace oktest
