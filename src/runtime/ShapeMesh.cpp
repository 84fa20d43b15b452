/*
 * Turns outlines into coloured triangles appended to the caller's vertex list. Every triangle
 * passes through one helper that applies the matrix, so all joins and clipping are worked out in
 * local coordinates. An arc is sampled into points and drawn as a polyline. The working arrays are
 * members that are cleared and refilled on each call, which keeps their storage but means one
 * instance cannot serve two calls at once.
 */
#include "runtime/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Positive when o, a, b turn from +x towards +y; the join and ear tests below depend on this sign.
float cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
Point add(Point a, Point d, float k) { return {a.x + d.x * k, a.y + d.y * k}; }
}  // namespace

void ShapeMesh::tri(Point a, Point b, Point c, const Matrix& m, SDL_Color col) {
    for (Point p : {a, b, c}) {
        Point d = m.apply(p);
        out_.push_back(SDL_Vertex{SDL_FPoint{d.x, d.y}, col, SDL_FPoint{0, 0}});
    }
}

void ShapeMesh::rect(const Rect& r, const Matrix& m, SDL_Color c) {
    Point a{r.x, r.y}, b{r.right(), r.y}, d{r.right(), r.bottom()}, e{r.x, r.bottom()};
    tri(a, b, d, m, c);
    tri(a, d, e, m, c);
}

void ShapeMesh::polyline(const Point* p, std::size_t n, float thickness, const Matrix& m, SDL_Color c) {
    // Repeated points would have no direction.
    pts_.clear();
    // Closeness is measured against the last point kept, not the previous input point, so a run of
    // tiny steps still yields a point once it has moved far enough. This also keeps the length in
    // normal() above zero.
    for (std::size_t i = 0; i < n; ++i)
        if (pts_.empty() || std::fabs(p[i].x - pts_.back().x) + std::fabs(p[i].y - pts_.back().y) > 1e-4f) pts_.push_back(p[i]);
    if (pts_.size() < 2) return;
    const float h = thickness / 2;
    auto normal = [&](std::size_t i) {  // of segment i -> i + 1
        float dx = pts_[i + 1].x - pts_[i].x, dy = pts_[i + 1].y - pts_[i].y;
        float len = std::sqrt(dx * dx + dy * dy);
        return Point{-dy / len, dx / len};
    };
    // Each segment's quad runs between the offsets at its two ends: shared mitre points at a mild join,
    // the segment's own normal at a sharp one, whose outer gap a bevel triangle closes.
    Point startL{}, startR{};
    {
        Point n0 = normal(0);
        startL = add(pts_[0], n0, h);
        startR = add(pts_[0], n0, -h);
    }
    for (std::size_t i = 0; i + 1 < pts_.size(); ++i) {
        Point ni = normal(i);
        Point endL, endR, nextL, nextR;
        const Point& q = pts_[i + 1];
        if (i + 2 < pts_.size()) {
            Point nn = normal(i + 1);
            Point mid{ni.x + nn.x, ni.y + nn.y};
            float ml = std::sqrt(mid.x * mid.x + mid.y * mid.y);
            // Cosine of half the turning angle. A right-angle turn gives about 0.71, so the mitre
            // point lies about 1.41 half widths from the joint. A full reversal makes the two
            // normals cancel, and the 0 chosen then leads to the bevel without dividing by zero.
            float cosHalf = ml > 1e-6f ? (mid.x * ni.x + mid.y * ni.y) / ml : 0;
            if (cosHalf > 0.5f) {  // mitre at most twice the half width
                Point mu{mid.x / ml, mid.y / ml};
                endL = nextL = add(q, mu, h / cosHalf);
                endR = nextR = add(q, mu, -h / cosHalf);
            } else {
                endL = add(q, ni, h);
                endR = add(q, ni, -h);
                nextL = add(q, nn, h);
                nextR = add(q, nn, -h);
                if (cross(pts_[i], q, pts_[i + 2]) > 0) tri(q, endR, nextR, m, c);  // turns to the left side: the right is outer
                else tri(q, endL, nextL, m, c);
            }
        } else {
            endL = add(q, ni, h);
            endR = add(q, ni, -h);
            nextL = endL;
            nextR = endR;
        }
        tri(startL, endL, endR, m, c);
        tri(startL, endR, startR, m, c);
        // The next segment starts from these offsets: the same points after a mitre, or its own
        // normal's after a bevel.
        startL = nextL;
        startR = nextR;
    }
}

void ShapeMesh::polygon(const Point* p, std::size_t n, const Matrix& m, SDL_Color c) {
    if (n < 3) return;
    float area = 0;
    // Sums to twice the signed area, with the same sign as cross(): the square (0,0), (1,0),
    // (1,1), (0,1) gives 2.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) area += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    // Clipped counter-clockwise (in the maths sense of cross()): reverse the other winding.
    ring_.clear();
    for (std::size_t i = 0; i < n; ++i) ring_.push_back(std::uint32_t(area < 0 ? n - 1 - i : i));
    // A corner can be cut off when it is convex and no other remaining vertex lies in or on its
    // triangle.
    auto isEar = [&](std::size_t k) {
        std::size_t s = ring_.size();
        const Point& a = p[ring_[(k + s - 1) % s]];
        const Point& b = p[ring_[k]];
        const Point& d = p[ring_[(k + 1) % s]];
        if (cross(a, b, d) <= 0) return false;  // reflex or flat
        for (std::size_t j = 0; j < s; ++j) {
            if (j == k || j == (k + 1) % s || j == (k + s - 1) % s) continue;
            const Point& q = p[ring_[j]];
            if (cross(a, b, q) >= 0 && cross(b, d, q) >= 0 && cross(d, a, q) >= 0) return false;
        }
        return true;
    };
    std::size_t k = 0, misses = 0;
    // Misses count the corners refused since the last cut. When they reach the ring's size, a full
    // round has found no ear, and stopping there prevents an endless loop.
    while (ring_.size() > 3 && misses < ring_.size()) {
        // Wraps the index after stepping past the end or after erasing the last entry.
        k %= ring_.size();
        if (isEar(k)) {
            std::size_t s = ring_.size();
            tri(p[ring_[(k + s - 1) % s]], p[ring_[k]], p[ring_[(k + 1) % s]], m, c);
            ring_.erase(ring_.begin() + std::ptrdiff_t(k));
            misses = 0;
        } else {
            ++k;
            ++misses;
        }
    }
    // Also emits the final triangle when clipping got down to three corners. Either way, n points
    // give n - 2 triangles.
    for (std::size_t i = 1; i + 1 < ring_.size(); ++i) tri(p[ring_[0]], p[ring_[i]], p[ring_[i + 1]], m, c);
}

void ShapeMesh::arc(Point centre, float r, float from, float to, float thickness, float deviceScale, const Matrix& m, SDL_Color c) {
    constexpr float TWO_PI = 6.28318530718f;
    // The sign is kept, so an arc may run backwards, but it never covers more than one turn.
    float span = std::clamp(to - from, -TWO_PI, TWO_PI);
    const float outer = std::max(0.5f, (r + thickness / 2) * deviceScale);
    // A chord over this angle strays a quarter pixel from the outer edge. An outer radius of 50
    // pixels gives about 0.2 radians, so a full circle takes 32 segments.
    const float step = 2 * std::acos(std::max(0.f, 1 - 0.25f / outer));
    const int segs = std::clamp(int(std::ceil(std::fabs(span) / std::max(step, 1e-3f))), 2, 512);
    // A buffer of its own is needed because polyline() clears pts_ before reading its input.
    std::vector<Point>& ring = arc_;
    ring.clear();
    for (int i = 0; i <= segs; ++i) {
        float a = from + span * float(i) / float(segs);
        ring.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    polyline(ring.data(), ring.size(), thickness, m, c);
}

}  // namespace rt
