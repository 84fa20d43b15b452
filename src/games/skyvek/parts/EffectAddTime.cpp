#include "games/skyvek/parts/EffectAddTime.h"
