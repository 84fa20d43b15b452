#include "games/skyvek/parts/Explode1.h"
