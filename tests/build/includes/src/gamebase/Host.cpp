#include "shell/Screen.h"
