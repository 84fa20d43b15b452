#pragma once

namespace rt {
class ScriptRunner;
}

// Script verbs for the kill harness (scripts/killtest): `save loop N [K before-rename|mid-write]`
// writes the main save and the leaderboard and promotion files N times, each a whole numbered
// record, and with K kills the app itself at the K-th write (the temporary complete, or half
// written); `save check` reads them back and fails unless each is absent or one whole record.
class SaveDriver {
public:
    static void addCommands(rt::ScriptRunner& script);
};
