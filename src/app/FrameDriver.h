#pragma once

namespace rt {
class ScriptRunner;
}

// The script verb `frames mark`: frames timed from here on are reported apart by --stats (the longest
// whole frame after a tap, say), beside the whole run's figures.
class FrameDriver {
public:
    static void addCommands(rt::ScriptRunner& script);
};
