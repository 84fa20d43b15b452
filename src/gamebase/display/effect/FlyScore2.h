#pragma once
#include "gamebase/display/effect/FlyBase2.h"
#include "gamebase/display/effect/ScoreFly.h"

namespace gamebase {

// The travelling score fly (GameController::showScoreEffect2).
class FlyScore2 : public ScoreFly<FlyBase2> {};

}  // namespace gamebase
