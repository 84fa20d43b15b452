#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {

// Triangles for the code-drawn shapes that go to SDL_RenderGeometry: built in the shape's own
// coordinates and mapped to the device with its world matrix, so scale, rotation and mirroring are
// exact. Edges are not anti-aliased (the software renderer fills whole pixels).
class ShapeMesh {
public:
    explicit ShapeMesh(std::vector<SDL_Vertex>& out) : out_(out) {}

    void rect(const Rect& r, const Matrix& m, SDL_Color c);
    // Mitred joins (bevelled where a mitre would pass twice the half width), butt ends.
    void polyline(const Point* p, std::size_t n, float thickness, const Matrix& m, SDL_Color c);
    // Ear clipping of a simple outline, either winding; a self-crossing rest is fanned.
    void polygon(const Point* p, std::size_t n, const Matrix& m, SDL_Color c);
    // Chords within a quarter device pixel of the circle at `deviceScale`.
    void arc(Point centre, float r, float from, float to, float thickness, float deviceScale, const Matrix& m, SDL_Color c);

private:
    void tri(Point a, Point b, Point c, const Matrix& m, SDL_Color col);

    std::vector<SDL_Vertex>& out_;
    std::vector<Point> pts_;            // de-duplicated or generated outline points
    std::vector<std::uint32_t> ring_;  // polygon indices still to clip
    std::vector<Point> arc_;
};

}  // namespace rt
