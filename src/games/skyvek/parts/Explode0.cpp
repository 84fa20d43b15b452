#include "games/skyvek/parts/Explode0.h"
