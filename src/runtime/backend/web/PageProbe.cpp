// What the page's tests may read of the running app, as a player's eyes would: where an object is on
// the screen, whether it shows, what a text says, and the display tree. Read only; nothing here acts.
// Called from the page's script as Module.ccall('kv_probe', 'string', ['string'], [PATH]).
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/Clip.h"
#include "runtime/DisplayObject.h"
#include "runtime/FontCache.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/backend/FrameLoop.h"

namespace {

std::string& answer() {
    static std::string text;
    return text;
}

}  // namespace

extern "C" {

// {"found":false} or {"found":true,"visible","x","y","width","height" (stage pixels),"count","text"?,"missing"?,
// "frame"?} of the first match of a script path (docs/script.md), visible matches first; "missing" counts the
// characters of a text the face drawing it has no glyph for.
EMSCRIPTEN_KEEPALIVE const char* kv_probe(const char* path) {
    nlohmann::json j{{"found", false}};
    if (rt::Runtime::exists() && path) {
        rt::ScriptRunner finder(rt::Runtime::current());
        if (auto o = finder.find(path)) {
            rt::Rect b = o->getBounds(nullptr);
            j = {{"found", true}, {"visible", rt::ScriptRunner::effectivelyVisible(*o)}, {"x", b.x}, {"y", b.y},
                 {"width", b.width}, {"height", b.height}, {"count", finder.findAll(path).size()}};
            if (auto* t = dynamic_cast<const rt::TextField*>(o.get())) {
                j["text"] = t->text();
                int missing = 0;
                for (const auto& l : t->lines())
                    missing += rt::FontCache::shared().missingGlyphs(l.text, t->format().size, t->format().bold);
                j["missing"] = missing;
            }
            if (auto* c = dynamic_cast<const rt::Clip*>(o.get())) j["frame"] = c->currentFrame();
        }
    }
    answer() = j.dump();
    return answer().c_str();
}

// The display tree below the first match of PATH ("" for the whole stage), as the script's dump prints it.
EMSCRIPTEN_KEEPALIVE const char* kv_dump(const char* path) {
    answer().clear();
    if (!rt::Runtime::exists()) return answer().c_str();
    rt::ScriptRunner finder(rt::Runtime::current());
    std::shared_ptr<rt::DisplayObject> o = path && *path ? finder.find(path) : nullptr;
    if (o)
        answer() = rt::ScriptRunner::dump(*o);
    else if (!path || !*path)
        answer() = rt::ScriptRunner::dump(rt::Runtime::current().stage());
    return answer().c_str();
}

// The wall milliseconds of the last frames, oldest first, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* kv_step_times() {
    answer() = nlohmann::json(rt::FrameLoop::recentStepMs()).dump();
    return answer().c_str();
}

// Frames the app has run: a test waits on it instead of on the clock.
EMSCRIPTEN_KEEPALIVE double kv_frames() { return rt::Runtime::exists() ? double(rt::Runtime::current().frameCount()) : 0; }
}
