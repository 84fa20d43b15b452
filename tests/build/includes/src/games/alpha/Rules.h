#pragma once
#include "gamebase/Round.h"
#include "Scores.h"
namespace alpha { struct Rules { gamebase::Round round; }; }
