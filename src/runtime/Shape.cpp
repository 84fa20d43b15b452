/*
 * Records drawing calls as a list of commands, then answers bounds and hit queries from that list.
 * Polylines and polygons keep their points in one shared pool, where each command owns a run given
 * by its start and count, so the list and the pool have to be cleared together. Each recorded
 * change advances a version number that a cache can compare. Both queries also take in the
 * optional art leaf, which the drawing calls leave alone.
 */
#include "runtime/Shape.h"

#include <algorithm>
#include <cmath>

#include "runtime/ArtTypes.h"

namespace rt {

void Shape::clear() {
    commands_.clear();
    points_.clear();
    // Moves on rather than restarting, so the redrawn shape is not mistaken for an earlier one.
    ++version_;
}

void Shape::fillRect(float left, float top, float w, float h, std::uint32_t rgb, float opacity) {
    commands_.push_back({Command::Rect, left, top, w, h, 0, rgb, opacity});
    ++version_;
}

void Shape::fillRoundRect(float left, float top, float w, float h, float radius, std::uint32_t rgb, float opacity) {
    // Capped at half the shorter side so that opposite corners at most meet: 40 by 20 with radius
    // 15 is stored with radius 10.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    commands_.push_back({Command::RoundRect, left, top, w, h, radius, rgb, opacity});
    ++version_;
}

void Shape::fillCircle(float cx, float cy, float radius, std::uint32_t rgb, float opacity) {
    commands_.push_back({Command::Circle, cx, cy, 0, 0, radius, rgb, opacity});
    ++version_;
}

void Shape::line(float x0, float y0, float x1, float y1, float thickness, std::uint32_t rgb, float opacity) {
    polyline({{x0, y0}, {x1, y1}}, thickness, rgb, opacity);
}

void Shape::polyline(const std::vector<Point>& pts, float thickness, std::uint32_t rgb, float opacity) {
    // Written as a negated test so that a NaN thickness is refused too. A refused call leaves the
    // version unchanged.
    if (pts.size() < 2 || !(thickness > 0)) return;
    // The start index is the pool size before the append, so this must precede the insert: with 5
    // points pooled, 3 new ones get first 5 and count 3.
    commands_.push_back({Command::Polyline, 0, 0, 0, 0, 0, rgb, opacity, thickness, std::uint32_t(points_.size()),
                         std::uint32_t(pts.size())});
    points_.insert(points_.end(), pts.begin(), pts.end());
    ++version_;
}

void Shape::fillPolygon(const std::vector<Point>& pts, std::uint32_t rgb, float opacity) {
    if (pts.size() < 3) return;
    commands_.push_back({Command::Polygon, 0, 0, 0, 0, 0, rgb, opacity, 0, std::uint32_t(points_.size()), std::uint32_t(pts.size())});
    points_.insert(points_.end(), pts.begin(), pts.end());
    ++version_;
}

void Shape::arc(float cx, float cy, float radius, float fromRad, float toRad, float thickness, std::uint32_t rgb, float opacity) {
    if (!(radius > 0) || !(thickness > 0) || fromRad == toRad) return;
    commands_.push_back({Command::Arc, cx, cy, fromRad, toRad, radius, rgb, opacity, thickness});
    ++version_;
}

namespace {
constexpr float TWO_PI = 6.28318530718f;

// Within half the width across the segment, and between its (butt) ends.
bool onSegment(Point p, Point a, Point b, float half) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    if (len2 <= 0) return false;
    // Fraction of the way from a to b of the point nearest p. For a (0,0), b (10,0) and p (4,3) it
    // is 0.4, and p hits if half is at least 3.
    float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t < 0 || t > 1) return false;
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey <= half * half;
}

bool angleWithin(float a, float from, float to) {
    if (std::fabs(to - from) >= TWO_PI) return true;
    float lo = std::min(from, to), span = std::fabs(to - from);
    // fmod keeps the sign of its input, so a negative remainder needs one more turn. From 3 to 4,
    // the angle -2.5 gives -5.5, then about 0.78, which is within the span of 1.
    float d = std::fmod(a - lo, TWO_PI);
    if (d < 0) d += TWO_PI;
    return d <= span;
}

// Reads p[0] unconditionally, so n must be at least 1; the recording calls ensure this by refusing
// short lists.
Rect pointsBounds(const Point* p, std::uint32_t n, float pad) {
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (std::uint32_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x); y0 = std::min(y0, p[i].y);
        x1 = std::max(x1, p[i].x); y1 = std::max(y1, p[i].y);
    }
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}
}  // namespace

Rect Shape::commandBounds(const Command& c) const {
    switch (c.kind) {
    case Command::Circle: return {c.x - c.r, c.y - c.r, 2 * c.r, 2 * c.r};
    case Command::Arc: {
        // Boxes the whole ring whatever the angles, so a short arc gets loose bounds.
        float o = c.r + c.thickness / 2;
        return {c.x - o, c.y - o, 2 * o, 2 * o};
    }
    // A mitre reaches at most twice the half width past a point (sharper turns are bevelled).
    case Command::Polyline: return pointsBounds(points_.data() + c.first, c.count, c.thickness);
    case Command::Polygon: return pointsBounds(points_.data() + c.first, c.count, 0);
    default: return {c.x, c.y, c.w, c.h};
    }
}

bool Shape::commandHit(const Command& c, float px, float py) const {
    switch (c.kind) {
        case Shape::Command::Polyline: {
            const Point* p = points_.data() + c.first;
            for (std::uint32_t i = 1; i < c.count; ++i)
                if (onSegment({px, py}, p[i - 1], p[i], c.thickness / 2)) return true;
            return false;
        }
        case Shape::Command::Polygon: {
            const Point* p = points_.data() + c.first;
            bool in = false;
            // j trails i and starts at the last point, which tests the closing edge too. Each edge
            // crossed to the right of the point flips the result. Horizontal edges fail the first
            // condition, so the division never sees a zero height.
            for (std::uint32_t i = 0, j = c.count - 1; i < c.count; j = i++)
                if ((p[i].y > py) != (p[j].y > py) && px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                    in = !in;
            return in;
        }
        case Shape::Command::Arc: {
            float dx = px - c.x, dy = py - c.y;
            float d = std::sqrt(dx * dx + dy * dy);
            return std::fabs(d - c.r) <= c.thickness / 2 && angleWithin(std::atan2(dy, dx), c.w, c.h);
        }
        case Shape::Command::Rect:
            return Rect{c.x, c.y, c.w, c.h}.contains(px, py);
        case Shape::Command::Circle: {
            float dx = px - c.x, dy = py - c.y;
            return dx * dx + dy * dy <= c.r * c.r;
        }
        case Shape::Command::RoundRect: {
            if (!Rect{c.x, c.y, c.w, c.h}.contains(px, py)) return false;
            // Outside the inner rectangle, the point must lie within the nearest corner's circle.
            float cx = std::clamp(px, c.x + c.r, c.x + c.w - c.r);
            // Over the inner rectangle both offsets become 0, which always hits. For 40 by 20 at
            // the origin with radius 10, point (1,1) is measured from (10,10): 162 exceeds 100, a
            // miss.
            float cy = std::clamp(py, c.y + c.r, c.y + c.h - c.r);
            float dx = px - cx, dy = py - cy;
            return dx * dx + dy * dy <= c.r * c.r;
        }
    }
    return false;
}

Rect Shape::localBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Rect r) {
        if (r.empty()) return;
        // The first non-empty box seeds the union; merging it with the initial zeros would stretch
        // the bounds to the origin.
        if (!any) {
            x0 = r.x; y0 = r.y; x1 = r.right(); y1 = r.bottom();
            any = true;
            return;
        }
        x0 = std::min(x0, r.x); y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.right()); y1 = std::max(y1, r.bottom());
    };
    if (leaf_) add(leaf_->bounds);
    for (auto& c : commands_) add(commandBounds(c));
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Shape::hitLocal(float lx, float ly) const {
    // Code-drawn shapes count by their outline even at alpha 0: invisible hit areas are drawn that way.
    for (auto& c : commands_)
        if (commandHit(c, lx, ly)) return true;
    return leaf_ && leaf_->bounds.contains(lx, ly) && leaf_->hit(lx, ly);
}

}  // namespace rt
