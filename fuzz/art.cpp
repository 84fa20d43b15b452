// Art modules: SVG files under assets/art, editable by anyone in Inkscape. What parses is also
// drawn: every symbol put on a small stage and rendered once, so positions and sizes from the file
// go through the compositor's pixel arithmetic.
#include <cstdlib>
#include <memory>

#include "FuzzInput.h"
#include "runtime/ArtLibrary.h"
#include "runtime/ArtLoader.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = kvfuzz::text(data, size);
    auto r = rt::ArtLoader::parse(text, "fuzz.svg");
    if (!r.ok && !r.symbols.empty()) kvfuzz::broken();
    for (const auto& m : r.messages)
        if (m.rfind("fuzz.svg:", 0) != 0) kvfuzz::broken();  // every problem names its file and line
    if (!r.ok || r.symbols.empty()) return 0;

    static const bool quiet = [] {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        rt::Log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    rt::Runtime::Options o;
    o.screenWidth = 96;
    o.screenHeight = 72;
    o.render = true;
    rt::Runtime run(o);
    if (!run.compositor() || !run.art().loadModuleFromString(text, "fuzz.svg")) return 0;
    int shown = 0;
    for (const auto& name : run.art().symbolsOf("fuzz")) {
        if (++shown > 16) break;
        if (auto clip = run.art().create(name)) run.stage().addChild(clip);
    }
    run.compositor()->render();
    return 0;
}
