// Art modules: SVG files under assets/art, editable by anyone in Inkscape.
#include "FuzzInput.h"
#include "runtime/ArtLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto r = rt::ArtLoader::parse(kvfuzz::text(data, size), "fuzz.svg");
    if (!r.ok && !r.symbols.empty()) kvfuzz::broken();
    for (const auto& m : r.messages)
        if (m.rfind("fuzz.svg:", 0) != 0) kvfuzz::broken();  // every problem names its file and line
    return 0;
}
