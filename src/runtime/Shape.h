#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"

namespace rt {

struct ArtLeaf;  // ArtLibrary.h: a piece of SVG drawn art with its bounds

// Drawn art: either an SVG leaf from the art library, or filled rectangles, round rectangles, circles,
// polygons and lines drawn from code (straight to the renderer, never through SVG).
class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(Kind::Shape) {}
    explicit Shape(std::shared_ptr<const ArtLeaf> leaf) : DisplayObject(Kind::Shape), leaf_(std::move(leaf)) {}
    std::string className() const override { return "Shape"; }

    struct Command {
        enum Kind { Rect, RoundRect, Circle, Polyline, Polygon, Arc } kind;
        // Rect/RoundRect: x,y,w,h, corner radius r. Circle: centre x,y, radius r. Arc: centre x,y,
        // radius r, from angle w to angle h (radians, clockwise on screen from +x). Polyline/Polygon:
        // points [first, first + count) of points(). Lines (polyline, arc) are `thickness` wide.
        float x, y, w, h, r;
        std::uint32_t rgb;
        float alpha;
        float thickness = 0;
        std::uint32_t first = 0, count = 0;
    };
    void clear();  // keeps its storage: a shape redrawn every frame (a rope, a trail) does not reallocate
    void fillRect(float left, float top, float w, float h, std::uint32_t rgb, float opacity = 1);
    void fillRoundRect(float left, float top, float w, float h, float radius, std::uint32_t rgb, float opacity = 1);
    void fillCircle(float cx, float cy, float radius, std::uint32_t rgb, float opacity = 1);
    void line(float x0, float y0, float x1, float y1, float thickness, std::uint32_t rgb, float opacity = 1);
    // Joined segments through `pts` (mitred, bevelled at sharp turns), butt ends.
    void polyline(const std::vector<Point>& pts, float thickness, std::uint32_t rgb, float opacity = 1);
    // A closed outline filled by the even-odd rule (simple outlines, convex or not).
    void fillPolygon(const std::vector<Point>& pts, std::uint32_t rgb, float opacity = 1);
    void arc(float cx, float cy, float radius, float fromRad, float toRad, float thickness, std::uint32_t rgb, float opacity = 1);

    const std::shared_ptr<const ArtLeaf>& leaf() const { return leaf_; }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Point>& points() const { return points_; }
    std::uint64_t version() const { return version_; }  // bumps on change, for texture caches

    Rect localBounds() const override;
    bool interactive() const override { return false; }  // a press on it goes to its container
    bool hitLocal(float lx, float ly) const override;  // by drawn alpha (leaf) or by shape (commands)

    Rect commandBounds(const Command& c) const;  // local pixels the command may paint

private:
    bool commandHit(const Command& c, float px, float py) const;

    std::shared_ptr<const ArtLeaf> leaf_;
    std::vector<Command> commands_;
    std::vector<Point> points_;
    std::uint64_t version_ = 1;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace rt
