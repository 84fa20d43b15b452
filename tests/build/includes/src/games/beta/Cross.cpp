#include "gamebase/Round.h"
#include "games/alpha/Scores.h"
