#include "runtime/Shape.h"

#include <algorithm>

#include "runtime/ArtTypes.h"

namespace rt {

void Shape::clear() {
    commands_.clear();
    ++version_;
}

void Shape::fillRect(float x, float y, float w, float h, std::uint32_t rgb, float alpha) {
    commands_.push_back({Command::Rect, x, y, w, h, 0, rgb, alpha});
    ++version_;
}

void Shape::fillRoundRect(float x, float y, float w, float h, float radius, std::uint32_t rgb, float alpha) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    commands_.push_back({Command::RoundRect, x, y, w, h, radius, rgb, alpha});
    ++version_;
}

void Shape::fillCircle(float cx, float cy, float radius, std::uint32_t rgb, float alpha) {
    commands_.push_back({Command::Circle, cx, cy, 0, 0, radius, rgb, alpha});
    ++version_;
}

namespace {
Rect commandBounds(const Shape::Command& c) {
    if (c.kind == Shape::Command::Circle) return {c.x - c.r, c.y - c.r, 2 * c.r, 2 * c.r};
    return {c.x, c.y, c.w, c.h};
}

bool commandHit(const Shape::Command& c, float px, float py) {
    switch (c.kind) {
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
            float cy = std::clamp(py, c.y + c.r, c.y + c.h - c.r);
            float dx = px - cx, dy = py - cy;
            return dx * dx + dy * dy <= c.r * c.r;
        }
    }
    return false;
}
}  // namespace

Rect Shape::localBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Rect r) {
        if (r.empty()) return;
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
