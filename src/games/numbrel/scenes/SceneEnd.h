#pragma once
#include "gamebase/display/ui/SceneEndBase.h"

namespace numbrel {

// The result: the final score, a won or lost badge, the share button through the host, and the
// way back to the cover.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr float SCORE_SCALE = 2;

    SceneEnd();

protected:
    Result result() const override;
    void showOutcome(bool win) override;
};

}  // namespace numbrel
