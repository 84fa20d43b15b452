#pragma once

#include <optional>
#include <string>

namespace rt {

// Turns the dashed strokes of an SVG document into explicit dashes before SDL_image rasterises it.
// Its nanosvg strokes the last dash of every path from points it never prepared (stale directions
// and miters left in its buffers), which draws stray lines across the shape. Here each dashed shape
// becomes its fill (stroke none) followed by one path whose subpaths are the dashes (fill none, no
// dash array), so nanosvg only strokes solid open subpaths. Lines and curves stay lines and curves
// (curves are split, not flattened), so the result does not depend on the raster's scale.
class DashedStroke {
public:
    // The rewritten document; nothing when it has no dashed stroke or cannot be read (then the
    // caller rasterises the original).
    static std::optional<std::string> expand(const std::string& svg);
};

}  // namespace rt
