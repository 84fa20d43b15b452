/*
 * Plain float geometry: points, rectangles and affine matrices that map, combine and invert
 * coordinates.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Left and top edges are inside, right and bottom outside, so a point on the shared edge of
    // two adjacent rectangles hits one of them.
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// 2D affine matrix: [a c tx; b d ty].
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix operator*(const Matrix& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix inverted() const {
        float det = a * d - b * c;
        // A matrix that flattens the plane has no inverse; the result is then the identity.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect transformRect(const Rect& r) const;  // axis-aligned bounds of the transformed rect
};

// Maps four corners and takes their extremes, since rotation can swap or reverse edges. A quarter
// turn (a=0, b=1, c=-1, d=0) takes {0, 0, 10, 20} to {-20, 0, 20, 10}.
inline Rect Matrix::transformRect(const Rect& r) const {
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rt
