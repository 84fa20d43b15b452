#pragma once

namespace rt {
class ScriptRunner;
}

// Script verbs that measure the app as a user runs it: `memory mark` notes the resident memory
// (freed heap handed back first), `expect memory within N MB` fails when it is now more than N MB
// above the mark. Both say what they measured in the log.
class MemoryDriver {
public:
    static void addCommands(rt::ScriptRunner& script);
};
