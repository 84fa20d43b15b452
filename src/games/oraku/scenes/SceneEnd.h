#pragma once
#include "gamebase/display/ui/SceneEndBase.h"

namespace oraku {

// The result: the play's score, the share button through the host, and the way back to the cover.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr float SCORE_SCALE = 2.5f;
    static constexpr int FRAME_WIN = 1;
    static constexpr int FRAME_LOSE = 2;

    SceneEnd();

protected:
    Result result() const override;
    void showOutcome(bool win) override;
};

}  // namespace oraku
