#include "games/oraku/scenes/SceneEnd.h"

#include "games/oraku/GameSingleton.h"
#include "games/oraku/scenes/SceneCover.h"

namespace oraku {

SceneEnd::SceneEnd() : SceneEndBase("oraku.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win, gs->level};
}

void SceneEnd::showOutcome(bool win) {
    // The ribbon over the score: all levels cleared, or the time ran out.
    if (auto ribbon = clipChild("result_mc")) ribbon->gotoAndStop(win ? FRAME_WIN : FRAME_LOSE);
}

}  // namespace oraku
