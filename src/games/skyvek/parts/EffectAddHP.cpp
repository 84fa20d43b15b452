#include "games/skyvek/parts/EffectAddHP.h"
