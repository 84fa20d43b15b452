#pragma once

namespace rt { class ScriptRunner; }

// Script verbs for the parents' side: `date set WHEN` moves the wall clock (a day passing, a clock
// set back); `gate answer` reads the grown-up check's question from the screen, as a parent does,
// and taps the digits and OK; `gate wrong` taps a wrong answer.
class ParentsVerbs {
public:
    static void addCommands(rt::ScriptRunner& script);
};
