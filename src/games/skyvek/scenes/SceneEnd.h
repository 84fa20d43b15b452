#pragma once
#include "gamebase/display/ui/SceneEndBase.h"

namespace skyvek {

// The result: the round's score, a win or lose picture, the host's share button, and the way
// back to the cover.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr float SCORE_SCALE = 1.8f;

    SceneEnd();

protected:
    Result result() const override;
    void showOutcome(bool win) override;
};

}  // namespace skyvek
