// The clock must not know its screens.
#include "runtime/Clock.h"

#include "shell/Screen.h"
