#pragma once
// Internals shared by the art loader, the timeline (Clip), Shape and the compositor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Geometry.h"

namespace rt {

// A piece of drawn SVG art: a standalone SVG document (module defs included) and its bounds in the
// owning symbol's local space. Rasterised once per scale by the compositor's cache.
struct ArtLeaf {
    std::uint64_t id = 0;
    std::string svg;
    Rect bounds;
    // Alpha of the drawn art at a local point, from a 1x raster made on first use.
    bool hit(float lx, float ly) const;
    // filled by the art family
};

struct SymbolDef;  // filled by the art family: name, frames, labels, child declarations

}  // namespace rt
