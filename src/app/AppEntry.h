#pragma once

namespace rt {
class Runtime;
class ScriptRunner;
}  // namespace rt

// Builds the app on a ready runtime (stage, clock, art, services). `script` is the headless script
// runner when one runs, so the app can add its own commands; nullptr otherwise.
void kvAppStart(rt::Runtime& runtime, rt::ScriptRunner* script);
