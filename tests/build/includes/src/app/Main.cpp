/*
 * Exits with 0 at once; only its includes carry any content.
 */
#include "games/alpha/Rules.h"
#include "shell/Screen.h"
#include <vector>
#include "Generated.h"
int main() { return 0; }
