#pragma once
#include "gamebase/display/ui/SceneEndBase.h"

namespace bopkin {

// The result: the round's score, the share button through the host, and the way back to the cover.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr float SCORE_SCALE = 2;

    SceneEnd();

protected:
    Result result() const override;
};

}  // namespace bopkin
