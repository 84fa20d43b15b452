#pragma once

// Registers the root class of every mini-game built into this program with the shell's launcher.
// The shell knows games only by their class names; this is the one place that includes them.
class GameRegistry {
public:
    static void registerBuiltGames();
};
