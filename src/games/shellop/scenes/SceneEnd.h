#pragma once
#include "gamebase/display/ui/SceneEndBase.h"

namespace shellop {

// The result: the score, the host's share button, and the way back to the cover.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr float SCORE_SCALE = 2.5f;

    SceneEnd();

protected:
    Result result() const override;
    void showOutcome(bool win) override;
};

}  // namespace shellop
