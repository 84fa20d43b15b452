#pragma once
#include "gamebase/display/effect/FlyBase.h"
#include "gamebase/display/effect/ScoreFly.h"

namespace gamebase {

// The rising score fly (GameController::showScoreEffect).
class FlyScore : public ScoreFly<FlyBase> {};

}  // namespace gamebase
