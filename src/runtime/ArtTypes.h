#pragma once
// Internals shared by the art loader, the timeline (Clip), Shape and the compositor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Geometry.h"
#include "runtime/TextField.h"

namespace rt {

// A piece of drawn SVG art: a standalone SVG document (module defs included) and its bounds in the
// owning symbol's local space. Rasterised once per scale by the compositor's cache.
struct ArtLeaf {
    std::uint64_t id = 0;
    std::string svg;  // viewBox = bounds, width/height = bounds size: rasterise at any size
    Rect bounds;
    // Alpha of the drawn art at a local point, from a 1x raster made on first use.
    bool hit(float lx, float ly) const;

private:
    struct HitMask;
    mutable std::shared_ptr<const HitMask> hitMask_;
};

// One declared key of per-frame motion: value goes linearly from `from` (first frame of the
// declaration's range) to `to` (its last frame).
struct MotionKey {
    enum Prop { X, Y, Rotation, Alpha, Scale, ScaleX, ScaleY } prop;
    float from = 0, to = 0;
};

struct TextDecl {
    std::string text;
    float width = 100, height = 30;
    TextField::Format format;
    bool wrap = false;
    bool input = false;
    int maxChars = 0;
    bool password = false;
};

struct SymbolDef;

// A child as the art declares it, present on frames [firstFrame, lastFrame].
struct ChildDecl {
    enum class Kind { Leaf, Instance, Nested, Text } kind = Kind::Leaf;
    int id = 0;  // unique within its symbol: identity of an unnamed child across its range
    int firstFrame = 1, lastFrame = 1;
    std::string name;

    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<Rect> mask;
    std::vector<MotionKey> motion;

    std::shared_ptr<const ArtLeaf> leaf;       // Leaf
    std::string symbol;                        // Instance: target symbol name
    mutable std::weak_ptr<const SymbolDef> target;  // Instance: resolved by the library after loading
    mutable bool missingReported = false;
    std::shared_ptr<const SymbolDef> nested;   // Nested: anonymous symbol of the group's content
    bool startStopped = false;                 // Instance/Nested: kv:play="stop"
    TextDecl text;                             // Text

    bool onFrame(int f) const { return f >= firstFrame && f <= lastFrame; }
    // Name and symbol (or, unnamed, the declaration itself): equal keys on the frame left and the
    // frame entered keep the same object.
    std::string key;
    int line = 0;  // source line, for messages
};

struct SymbolDef {
    std::string name;    // "" for an anonymous nested symbol
    std::string module;
    std::string file;
    int frames = 1;
    std::vector<FrameLabel> labels;  // sorted by frame
    std::vector<ChildDecl> children;  // document (drawing) order
    std::optional<Rect> mask;
    int line = 0;
};

}  // namespace rt
