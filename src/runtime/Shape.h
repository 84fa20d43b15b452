#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

struct ArtLeaf;  // ArtLibrary.h: a piece of SVG drawn art with its bounds

// Drawn art: either an SVG leaf from the art library, or rectangles and circles drawn from code.
class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(Kind::Shape) {}
    explicit Shape(std::shared_ptr<const ArtLeaf> leaf) : DisplayObject(Kind::Shape), leaf_(std::move(leaf)) {}
    std::string className() const override { return "Shape"; }

    struct Command {
        enum Kind { Rect, RoundRect, Circle } kind;
        float x, y, w, h, r;  // circle: centre x,y radius r; round rect: corner radius r
        std::uint32_t rgb;
        float alpha;
    };
    void clear();
    void fillRect(float x, float y, float w, float h, std::uint32_t rgb, float alpha = 1);
    void fillRoundRect(float x, float y, float w, float h, float radius, std::uint32_t rgb, float alpha = 1);
    void fillCircle(float cx, float cy, float radius, std::uint32_t rgb, float alpha = 1);

    const std::shared_ptr<const ArtLeaf>& leaf() const { return leaf_; }
    const std::vector<Command>& commands() const { return commands_; }
    std::uint64_t version() const { return version_; }  // bumps on change, for texture caches

    Rect localBounds() const override;
    bool interactive() const override { return false; }  // a press on it goes to its container
    bool hitLocal(float lx, float ly) const override;  // by drawn alpha (leaf) or by shape (commands)

private:
    std::shared_ptr<const ArtLeaf> leaf_;
    std::vector<Command> commands_;
    std::uint64_t version_ = 1;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace rt
