/*
 * Turns dashed strokes in SVG text into explicit path data, so that the dashes no longer depend on
 * a renderer's dash support. DashedStroke::expand parses the text and hands the tree to rewrite,
 * which walks it with the dash properties inherited so far. A dashed shape becomes an Outline of
 * lines and cubics, and dashData walks that outline by arc length, writing the stretches that fall
 * on a dash. The result goes into a new path right after the shape, which keeps its fill but gives
 * up its stroke. When nothing was changed the caller gets nullopt instead of a copy.
 */
#include "runtime/DashedStroke.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>
#include <version>

#include "runtime/Geometry.h"

namespace rt {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float KAPPA = 0.5522847498f;  // cubic control distance of a quarter circle of radius 1
// A pattern finer than this many dashes on one shape is drawn solid: it reads as solid anyway and
// would only bloat the document.
constexpr std::size_t MAX_DASHES = 20000;

Point lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float dist(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// One piece of an outline: a line a -> d, or the cubic a, b, c, d.
struct Seg {
    // A line is stored with b equal to a and c equal to d, so code that handles lines needs only a
    // and d.
    Point a, b, c, d;
    bool curve = false;
};

struct Subpath {
    std::vector<Seg> segs;
};

// Collects subpaths from pen commands. A subpath comes into being with its first segment, so a
// move that draws nothing leaves no entry in subs.
class Outline {
public:
    std::vector<Subpath> subs;

    // Ends the current subpath and remembers p as the point that close() returns to.
    void moveTo(Point p) {
        finish();
        start_ = cur_ = p;
    }
    void lineTo(Point p) {
        open().segs.push_back({cur_, cur_, p, p, false});
        cur_ = p;
    }
    void cubicTo(Point b, Point c, Point d) {
        open().segs.push_back({cur_, b, c, d, true});
        cur_ = d;
    }
    // Adds the closing line only when the pen is not already exactly at the start. The points
    // (0,0) (10,0) (10,10) gain a line from (10,10) back to (0,0), while an ellipse that ended on
    // its start point gains nothing. The pen then rests at the start, where a following segment
    // begins if no move comes first.
    void close() {
        if (open_ && (cur_.x != start_.x || cur_.y != start_.y)) lineTo(start_);
        finish();
        cur_ = start_;
    }
    // The elliptical arc from the current point (SVG's endpoint form).
    void arcTo(float rx, float ry, float phiDeg, bool large, bool sweep, Point p1) {
        const Point p0 = cur_;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        // A flat ellipse or coinciding end points have no usable centre, and the divisions by rx
        // and ry below need non-zero radii, so the arc becomes a straight line.
        if (rx < 1e-6f || ry < 1e-6f || (p0.x == p1.x && p0.y == p1.y)) {
            lineTo(p1);
            return;
        }
        const float phi = phiDeg * PI / 180, cs = std::cos(phi), sn = std::sin(phi);
        const float dx2 = (p0.x - p1.x) / 2, dy2 = (p0.y - p1.y) / 2;
        // Half the chord, turned into the ellipse's own axes, where the rotation no longer matters
        // for finding the centre.
        const float x1 = cs * dx2 + sn * dy2, y1 = -sn * dx2 + cs * dy2;
        const float lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Above 1 the radii are too small to span the two points, so both grow by the same factor
        // until they just fit. With radii of 5 and end points 20 apart, lambda is 100 / 25 = 4 and
        // the radii become 10.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const float num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const float den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // After the radii were scaled up, num should be zero but may round to slightly below it;
        // the max keeps sqrt from returning NaN.
        float k = den > 0 ? std::sqrt(std::max(0.f, num / den)) : 0;
        // Two ellipses of these radii pass through both points, and the sign of k picks which
        // centre is used.
        if (large == sweep) k = -k;
        const float cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
        const float cx = cs * cxp - sn * cyp + (p0.x + p1.x) / 2, cy = sn * cxp + cs * cyp + (p0.y + p1.y) / 2;
        auto angle = [](float ux, float uy, float vx, float vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        const float t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
        float dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
        // atan2 gives the turn within half a circle either way, so a whole turn is added or taken
        // off when its sign disagrees with the sweep flag. A turn of -90 degrees with sweep set
        // becomes 270.
        if (!sweep && dt > 0) dt -= 2 * PI;
        if (sweep && dt < 0) dt += 2 * PI;
        ellipseArc(cx, cy, rx, ry, phi, t1, dt, p1);
    }
    // Quarter-or-less cubic pieces of an ellipse from angle t0 over dt; ends exactly at `end`.
    void ellipseArc(float cx, float cy, float rx, float ry, float phi, float t0, float dt, Point end) {
        // The small slack stops rounding from adding a piece when dt is a whole number of
        // quarters: a full circle gives 4 pieces and a half circle 2.
        const int n = std::max(1, int(std::ceil(std::fabs(dt) / (PI / 2) - 1e-4f)));
        // h is the control distance for one piece on a unit circle. For a quarter turn it is 4/3 *
        // tan(22.5 degrees), about 0.5523, the same as KAPPA. A negative step makes h negative
        // too, which points the controls the other way.
        const float step = dt / float(n), h = 4.f / 3 * std::tan(step / 4);
        const float cs = std::cos(phi), sn = std::sin(phi);
        auto at = [&](float ex, float ey) { return Point{cx + cs * ex - sn * ey, cy + sn * ex + cs * ey}; };
        float t = t0;
        for (int i = 0; i < n; ++i) {
            const float ta = t, tb = t + step;
            const float ca = std::cos(ta), sa = std::sin(ta), cb = std::cos(tb), sb = std::sin(tb);
            const Point b = at(rx * (ca - h * sa), ry * (sa + h * ca));
            const Point c = at(rx * (cb + h * sb), ry * (sb - h * cb));
            // The last point is taken from the caller instead of being computed, so rounding
            // leaves no gap to the next segment and close() sees an exact match.
            const Point d = i + 1 == n ? end : at(rx * cb, ry * sb);
            cubicTo(b, c, d);
            t = tb;
        }
    }
    Point current() const { return cur_; }
    // Ends the subpath being built but leaves the pen where it is, so the next segment opens a new
    // subpath from there. Calling it again is harmless.
    void finish() {
        if (open_ && !subs.back().segs.empty()) {
            open_ = false;
            return;
        }
        if (open_) subs.pop_back();
        open_ = false;
    }

private:
    // Starts a subpath on demand. The reference is good only until the next subpath is added, so
    // callers push to it at once.
    Subpath& open() {
        if (!open_) {
            subs.emplace_back();
            open_ = true;
        }
        return subs.back();
    }
    Point start_, cur_;
    bool open_ = false;
};

// A cursor over null-terminated text that it does not own, so the text must outlive the reader.
// Reads skip leading white space and commas first, except skipUnit().
class NumberReader {
public:
    explicit NumberReader(const char* p) : p_(p) {}
    void skip() {
        while (*p_ && (std::isspace(static_cast<unsigned char>(*p_)) || *p_ == ',')) ++p_;
    }
    bool done() {
        skip();
        return !*p_;
    }
    // Looks at one character only: a lone "-" passes here and is then refused by number().
    bool atNumber() {
        skip();
        return *p_ && (std::isdigit(static_cast<unsigned char>(*p_)) || *p_ == '-' || *p_ == '+' || *p_ == '.');
    }
    // Reads as far as strtof goes, so numbers may touch: "10-5" gives 10 and -5, and "1.5.5" gives
    // 1.5 and .5. On failure the cursor stays at the offending text, but v may already have been
    // overwritten.
    bool number(float& v) {
        if (!atNumber()) return false;
        char* end = nullptr;
        v = std::strtof(p_, &end);
        if (end == p_ || !std::isfinite(v)) return false;
        p_ = end;
        return true;
    }
    // Does not skip white space, so a unit has to touch its number. In "4 px" the letters are left
    // over, and readPattern then rejects the whole list.
    void skipUnit() {
        while (std::isalpha(static_cast<unsigned char>(*p_)) || *p_ == '%') ++p_;
    }
    bool point(Point& v) { return number(v.x) && number(v.y); }
    bool flag(bool& f) {  // arc flags may be written without separators ("a5 5 0 011 1")
        skip();
        if (*p_ != '0' && *p_ != '1') return false;
        f = *p_++ == '1';
        return true;
    }
    // Accepts any letter; readPath's switch turns down the ones it does not know.
    bool command(char& c) {
        skip();
        if (!*p_ || !std::isalpha(static_cast<unsigned char>(*p_))) return false;
        c = *p_++;
        return true;
    }

private:
    const char* p_;
};

// Path data into an outline; stops at the first error, keeping what came before (as SVG renderers do).
void readPath(const char* d, Outline& o) {
    NumberReader r(d);
    char cmd = 0;
    Point lastCtrl{};
    char lastCmd = 0;
    while (!r.done()) {
        // A number where a command could stand repeats the previous command, so cmd keeps its
        // value from the last round.
        if (!r.atNumber() && !r.command(cmd)) return;
        // Numbers before the first command are an error, and so are numbers after a close. Z
        // consumes no numbers, so without this check the loop would never move past them.
        if (cmd == 0 || ((cmd == 'Z' || cmd == 'z') && r.atNumber())) return;
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const char up = char(std::toupper(static_cast<unsigned char>(cmd)));
        // Taken once per segment, before anything is drawn, so the control points and the end
        // point of a relative curve all count from the segment's start.
        const Point base = rel ? o.current() : Point{};
        auto abs = [&](Point p) { return Point{p.x + base.x, p.y + base.y}; };
        Point p, c1, c2;
        float v = 0;
        switch (up) {
        case 'M':
            if (!r.point(p)) return;
            o.moveTo(abs(p));
            // For "m 10 10 5 0" the pen moves to (10,10) and the second pair draws a line to
            // (15,10).
            cmd = rel ? 'l' : 'L';  // further pairs are lines
            break;
        case 'L':
            if (!r.point(p)) return;
            o.lineTo(abs(p));
            break;
        case 'H':
            if (!r.number(v)) return;
            o.lineTo({rel ? o.current().x + v : v, o.current().y});
            break;
        case 'V':
            if (!r.number(v)) return;
            o.lineTo({o.current().x, rel ? o.current().y + v : v});
            break;
        case 'C':
            if (!r.point(c1) || !r.point(c2) || !r.point(p)) return;
            lastCtrl = abs(c2);
            o.cubicTo(abs(c1), lastCtrl, abs(p));
            break;
        case 'S': {
            if (!r.point(c2) || !r.point(p)) return;
            const Point cur = o.current();
            // The previous curve's second control point is mirrored through the pen position: with
            // the pen at (10,0) and a control at (8,3), the new one is (12,-3). After any other
            // command there is nothing to mirror and the pen position itself is used.
            const Point first = (lastCmd == 'C' || lastCmd == 'S') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
            lastCtrl = abs(c2);
            o.cubicTo(first, lastCtrl, abs(p));
            break;
        }
        case 'Q':
        case 'T': {
            const Point cur = o.current();
            Point q;
            if (up == 'Q') {
                if (!r.point(c1) || !r.point(p)) return;
                q = abs(c1);
            } else {
                if (!r.point(p)) return;
                q = (lastCmd == 'Q' || lastCmd == 'T') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
            }
            // Keeps the quadratic's own control point, not the cubic ones derived from it, because
            // a following T mirrors this one.
            lastCtrl = q;
            const Point e = abs(p);
            // A quadratic becomes an identical cubic when its controls lie two thirds of the way
            // from each end to q. From (0,0) over (3,3) to (6,0) they are (2,2) and (4,2).
            o.cubicTo(lerp(cur, q, 2.f / 3), lerp(e, q, 2.f / 3), e);
            break;
        }
        case 'A': {
            float rx, ry, rot;
            bool large, sweep;
            if (!r.number(rx) || !r.number(ry) || !r.number(rot) || !r.flag(large) || !r.flag(sweep) || !r.point(p))
                return;
            o.arcTo(rx, ry, rot, large, sweep, abs(p));
            break;
        }
        case 'Z':
            o.close();
            break;
        default:
            return;
        }
        // S and T consult this to tell whether lastCtrl belongs to a curve of their own family.
        lastCmd = up;
    }
    o.finish();
}

// Falls back to def when the attribute is missing, does not start with a number or is not finite.
// Text after the number is ignored, so "10px" reads as 10.
float attrF(const pugi::xml_node& n, const char* name, float def = 0) {
    const char* s = n.attribute(name).value();
    if (!*s) return def;
    char* end = nullptr;
    const float v = std::strtof(s, &end);
    return end == s || !std::isfinite(v) ? def : v;
}

void rectOutline(const pugi::xml_node& n, Outline& o) {
    const float x = attrF(n, "x"), y = attrF(n, "y"), w = attrF(n, "width"), h = attrF(n, "height");
    // Leaves the outline empty; shapeOutline still reports the rectangle as a known shape.
    if (w <= 0 || h <= 0) return;
    // Presence is tested on the text, since a radius given as 0 must differ from one left out:
    // only a missing radius copies the other.
    const bool hasRx = *n.attribute("rx").value(), hasRy = *n.attribute("ry").value();
    float rx = attrF(n, "rx"), ry = attrF(n, "ry");
    if (hasRx && !hasRy) ry = rx;
    if (hasRy && !hasRx) rx = ry;
    // A radius can take up at most half its side, so width 20 with rx 30 gives 10. The straight
    // edges between the corners then have length zero, which dashData skips.
    rx = std::clamp(rx, 0.f, w / 2);
    ry = std::clamp(ry, 0.f, h / 2);
    if (rx <= 0 || ry <= 0) {
        o.moveTo({x, y});
        o.lineTo({x + w, y});
        o.lineTo({x + w, y + h});
        o.lineTo({x, y + h});
        o.close();
        return;
    }
    // Clockwise from the top edge's left end, as SVG starts a rounded rectangle's outline.
    const float kx = rx * KAPPA, ky = ry * KAPPA;
    o.moveTo({x + rx, y});
    o.lineTo({x + w - rx, y});
    o.cubicTo({x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry});
    o.lineTo({x + w, y + h - ry});
    o.cubicTo({x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h});
    o.lineTo({x + rx, y + h});
    o.cubicTo({x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry});
    o.lineTo({x, y + ry});
    o.cubicTo({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    o.close();
}

void ellipseOutline(float cx, float cy, float rx, float ry, Outline& o) {
    if (rx <= 0 || ry <= 0) return;
    // From the rightmost point towards +y (clockwise on screen), as SVG starts a circle's outline.
    o.moveTo({cx + rx, cy});
    // The end point is the same expression as the start, so the close() below adds no sliver of a
    // line.
    o.ellipseArc(cx, cy, rx, ry, 0, 0, 2 * PI, {cx + rx, cy});
    o.close();
}

void pointsOutline(const pugi::xml_node& n, bool closed, Outline& o) {
    NumberReader r(n.attribute("points").value());
    Point p;
    bool first = true;
    // Stops at the first pair that cannot be read in full, so a trailing single coordinate is
    // dropped.
    while (r.point(p)) {
        if (first) o.moveTo(p);
        else o.lineTo(p);
        first = false;
    }
    if (closed) o.close();
    o.finish();
}

// False means the tag is not a shape handled here, and rewrite then leaves the element alone. A
// known shape with no extent returns true with an empty outline.
bool shapeOutline(const pugi::xml_node& n, Outline& o) {
    const std::string tag = n.name();
    if (tag == "path") readPath(n.attribute("d").value(), o);
    else if (tag == "rect") rectOutline(n, o);
    else if (tag == "circle") ellipseOutline(attrF(n, "cx"), attrF(n, "cy"), attrF(n, "r"), attrF(n, "r"), o);
    else if (tag == "ellipse") ellipseOutline(attrF(n, "cx"), attrF(n, "cy"), attrF(n, "rx"), attrF(n, "ry"), o);
    else if (tag == "line") {
        o.moveTo({attrF(n, "x1"), attrF(n, "y1")});
        o.lineTo({attrF(n, "x2"), attrF(n, "y2")});
        o.finish();
    } else if (tag == "polyline") pointsOutline(n, false, o);
    else if (tag == "polygon") pointsOutline(n, true, o);
    else return false;
    return true;
}

// Arc length along one piece, sampled so a length can be turned back into the curve's parameter.
class SegLength {
public:
    // A line needs only its length. A curve is cut into N chords, and len_[i] holds the summed
    // chord length up to parameter i / N, which paramAt searches.
    explicit SegLength(const Seg& s) : seg_(s) {
        len_[0] = 0;
        if (!s.curve) {
            total_ = dist(s.a, s.d);
            return;
        }
        Point prev = s.a;
        for (int i = 1; i <= N; ++i) {
            const Point p = at(float(i) / N);
            len_[i] = len_[i - 1] + dist(prev, p);
            prev = p;
        }
        total_ = len_[N];
    }
    float total() const { return total_; }
    float paramAt(float s) const {
        if (total_ <= 0) return 0;
        if (!seg_.curve) return std::clamp(s / total_, 0.f, 1.f);
        // Finds the sample interval that contains s, then interpolates within it. If s lies midway
        // between len_[8] and len_[9], i is 9, f is 0.5 and the result is 8.5 / 32. The search
        // starts at index 1 so that i - 1 is a valid index.
        const auto it = std::lower_bound(len_.begin() + 1, len_.end(), s);
        const int i = std::clamp(int(it - len_.begin()), 1, N);
        const float span = len_[i] - len_[i - 1];
        const float f = span > 0 ? (s - len_[i - 1]) / span : 0;
        return std::clamp((float(i - 1) + f) / N, 0.f, 1.f);
    }
    Point at(float t) const {
        const Point ab = lerp(seg_.a, seg_.b, t), bc = lerp(seg_.b, seg_.c, t), cd = lerp(seg_.c, seg_.d, t);
        return lerp(lerp(ab, bc, t), lerp(bc, cd, t), t);
    }
    // The piece between parameters t0 < t1.
    Seg part(float t0, float t1) const {
        if (!seg_.curve) {
            const Point a = lerp(seg_.a, seg_.d, t0), d = lerp(seg_.a, seg_.d, t1);
            return {a, a, d, d, false};
        }
        Seg head = splitBefore(seg_, t1);
        // Cutting at t1 first stretches the remaining head to its own 0..1 range, so t0 has to be
        // rescaled: for 0.25 to 0.5 the second cut is at 0.5 of the head.
        return splitAfter(head, t1 > 0 ? t0 / t1 : 0);
    }
    Point direction(float t) const {  // unnormalised tangent
        if (!seg_.curve) return {seg_.d.x - seg_.a.x, seg_.d.y - seg_.a.y};
        // A difference over a short span around t, which becomes one-sided at the ends because
        // both parameters are clamped.
        const Point p = at(std::min(t + 1e-3f, 1.f)), q = at(std::max(t - 1e-3f, 0.f));
        return {p.x - q.x, p.y - q.y};
    }

private:
    static constexpr int N = 32;
    // Repeated interpolation at t yields the control points of both halves; this one keeps the
    // first half and splitAfter the second.
    static Seg splitBefore(const Seg& s, float t) {  // s on [0, t]
        const Point ab = lerp(s.a, s.b, t), bc = lerp(s.b, s.c, t), cd = lerp(s.c, s.d, t);
        const Point abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
        return {s.a, ab, abc, lerp(abc, bcd, t), true};
    }
    static Seg splitAfter(const Seg& s, float t) {  // s on [t, 1]
        const Point ab = lerp(s.a, s.b, t), bc = lerp(s.b, s.c, t), cd = lerp(s.c, s.d, t);
        const Point abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
        return {lerp(abc, bcd, t), bcd, cd, s.d, true};
    }
    Seg seg_;
    std::array<float, N + 1> len_{};
    float total_ = 0;
};

void putNumber(std::string& out, float v) {
    char buf[32];
    // Flushes rounding noise and negative zero to a plain 0, so results such as 1e-08 or -0 do not
    // reach the path data.
    if (std::fabs(v) < 1e-6f) v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
#else
    // A standard library without floating-point to_chars (emscripten's): the shortest %g that reads
    // back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    out += buf;
#endif
}

void putPoint(std::string& out, Point p) {
    putNumber(out, p.x);
    out += ' ';
    putNumber(out, p.y);
}

// A usable dash pattern: even length, no negative entry, positive sum.
bool readPattern(const std::string& s, std::vector<float>& out) {
    out.clear();
    if (s.empty() || s == "none") return false;
    NumberReader r(s.c_str());
    float v;
    float sum = 0;
    while (!r.done()) {
        // One bad or negative entry discards the whole list, and the shape is then treated as not
        // dashed. The vector may be left partly filled.
        if (!r.number(v) || v < 0) return false;
        r.skipUnit();  // "4px" is read as user units
        out.push_back(v);
        sum += v;
    }
    // dashData divides by the sum, so an all-zero pattern must not get through.
    if (out.empty() || sum <= 0) return false;
    // An odd list is repeated once, so 5 3 2 becomes 5 3 2 5 3 2. dashData relies on the even
    // length: even indices are dashes and odd ones are gaps, even after wrapping round.
    if (out.size() % 2) {
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) out.push_back(out[i]);
    }
    return true;
}

// Dash path data for the outline; false when the pattern is too fine to spell out.
bool dashData(const Outline& o, const std::vector<float>& pattern, float offset, bool capped, std::string& out) {
    float period = 0;
    for (float v : pattern) period += v;
    std::size_t dashes = 0;
    for (const Subpath& sp : o.subs) {
        float length = 0;
        std::vector<SegLength> lens;
        lens.reserve(sp.segs.size());
        for (const Seg& s : sp.segs) {
            lens.emplace_back(s);
            length += lens.back().total();
        }
        // Estimates the work before any of it is done. A length of 1000 with the pattern 0.01 0.01
        // means 1000 / 0.02 * 2 = 100000 entries, which is over the limit. Text from earlier
        // subpaths may already be in out, so a caller must ignore it on false.
        if (length / period * float(pattern.size()) > float(MAX_DASHES)) return false;
        // The pattern's state at the subpath's start, after the offset.
        float pos = std::fmod(offset, period);
        // fmod keeps the sign of the offset: -3 with a period of 10 gives -3, which becomes 7.
        if (pos < 0) pos += period;
        // Adding the period to a tiny negative value can round up to the period itself, which
        // belongs at 0.
        if (!(pos < period)) pos = 0;
        std::size_t idx = 0;
        while (pos >= pattern[idx]) {
            pos -= pattern[idx];
            idx = (idx + 1) % pattern.size();
        }
        // With the pattern 6 4 and offset 7, one unit of the gap is already used up, so the
        // subpath starts in the gap with 3 left.
        float left = pattern[idx] - pos;  // of the current entry
        // Outlives the segment loop, so a dash that turns a corner stays one connected piece and
        // its join is drawn. With the pattern 6 4 and a first segment of length 4, the dash
        // carries its remaining 2 onto the next segment without a new M.
        bool open = false;                // a dash is being written
        for (std::size_t k = 0; k < sp.segs.size(); ++k) {
            const SegLength& sl = lens[k];
            const float total = sl.total();
            float s = 0;
            if (total <= 0) continue;
            while (s < total) {
                const bool ends = left >= total - s;  // the entry reaches the segment's end
                const float take = ends ? total - s : left;
                const bool on = idx % 2 == 0;
                if (on && take > 0) {
                    const Seg piece = sl.part(sl.paramAt(s), sl.paramAt(s + take));
                    if (!open) {
                        out += 'M';
                        putPoint(out, piece.a);
                        open = true;
                        ++dashes;
                    }
                    if (piece.curve) {
                        out += 'C';
                        putPoint(out, piece.b);
                        out += ' ';
                        putPoint(out, piece.c);
                        out += ' ';
                    } else {
                        out += 'L';
                    }
                    putPoint(out, piece.d);
                } else if (on && pattern[idx] == 0 && capped) {
                    // A zero-length dash still shows its caps (dotted lines): a tiny step along the outline.
                    const Point at = sl.at(sl.paramAt(s)), dir = sl.direction(sl.paramAt(s));
                    const float dl = std::hypot(dir.x, dir.y);
                    if (dl > 0) {
                        out += 'M';
                        putPoint(out, at);
                        out += 'L';
                        putPoint(out, {at.x + dir.x / dl * 0.05f, at.y + dir.y / dl * 0.05f});
                        ++dashes;
                    }
                }
                // Assigns total outright at the end, because adding take could round to just below
                // it and leave a sliver to process.
                s = ends ? total : s + take;
                left -= take;
                // A leftover this small compared with the period is rounding, not pattern. Moving
                // on here keeps it from showing up as a speck of a dash or gap.
                if (left <= 1e-5f * period) {
                    open = false;
                    idx = (idx + 1) % pattern.size();
                    left = pattern[idx];
                }
            }
        }
        // The estimate above looks at one subpath at a time, while this count adds up over the
        // whole shape.
        if (dashes > MAX_DASHES) return false;
    }
    return true;
}

// A property from `style="..."` (which wins over the attribute) or the attribute itself.
std::string propOf(const pugi::xml_node& n, const char* name) {
    const std::string style = n.attribute("style").value();
    const std::size_t nl = std::strlen(name);
    std::size_t p = 0;
    while (p < style.size()) {
        std::size_t e = style.find(';', p);
        if (e == std::string::npos) e = style.size();
        const std::string decl = style.substr(p, e - p);
        const std::size_t colon = decl.find(':');
        if (colon != std::string::npos) {
            std::size_t a = decl.find_first_not_of(" \t\n\r");
            std::size_t b = decl.find_last_not_of(" \t\n\r", colon - 1);
            // The trimmed name must match in full length, so a lookup of stroke does not pick up
            // stroke-width.
            if (a != std::string::npos && b != std::string::npos && b >= a && b - a + 1 == nl &&
                decl.compare(a, nl, name) == 0) {
                std::string v = decl.substr(colon + 1);
                const std::size_t va = v.find_first_not_of(" \t\n\r"), vb = v.find_last_not_of(" \t\n\r");
                return va == std::string::npos ? std::string() : v.substr(va, vb - va + 1);
            }
        }
        p = e + 1;
    }
    // Gives an empty string when the attribute is missing too, which callers read as not set.
    return n.attribute(name).value();
}

// The style attribute without the named properties.
std::string styleWithout(const std::string& style, std::initializer_list<const char*> names) {
    // Kept declarations are joined again with single semicolons and blank ones vanish: "fill:red;
    // stroke:blue;;" without stroke gives "fill:red".
    std::string out;
    std::size_t p = 0;
    while (p < style.size()) {
        std::size_t e = style.find(';', p);
        if (e == std::string::npos) e = style.size();
        const std::string decl = style.substr(p, e - p);
        const std::size_t colon = decl.find(':');
        bool drop = false;
        if (colon != std::string::npos) {
            std::string key = decl.substr(0, colon);
            key.erase(0, key.find_first_not_of(" \t\n\r"));
            // For a blank name the search finds nothing, and npos + 1 wraps to 0, so the erase is
            // still valid.
            key.erase(key.find_last_not_of(" \t\n\r") + 1);
            for (const char* n : names) drop = drop || key == n;
        }
        if (!drop && decl.find_first_not_of(" \t\n\r") != std::string::npos) {
            if (!out.empty()) out += ';';
            out += decl;
        }
        p = e + 1;
    }
    return out;
}

// Expects the node to have a style attribute already whenever the text is not empty. An empty
// style removes the attribute instead of leaving it blank.
void setStyle(pugi::xml_node n, const std::string& style) {
    if (style.empty()) n.remove_attribute("style");
    else n.attribute("style").set_value(style.c_str());
}

// Dash properties in force at a point in the tree, with an empty string for not set. It is passed
// by value, so what one element sets does not leak to its siblings.
struct Inherited {
    std::string dashArray, dashOffset, lineCap;
};

// Names that must not be copied to the dash path as they stand. Geometry is replaced by d, fill,
// style and the dash properties are written separately, and a copied id would appear twice in the
// document. Others, such as transform or stroke-width, are carried over.
bool isGeometryAttr(const char* a) {
    static const char* const names[] = {"x", "y", "width", "height", "rx", "ry", "cx", "cy", "r",
                                        "x1", "y1", "x2", "y2", "points", "d", "id", "fill",
                                        "stroke-dasharray", "stroke-dashoffset", "style", "pathLength"};
    for (const char* n : names)
        if (std::strcmp(a, n) == 0) return true;
    return false;
}

// Rewrites the dashed shapes under `parent`; true when anything changed.
bool rewrite(pugi::xml_node parent, Inherited in) {
    bool changed = false;
    std::vector<float> pattern;
    for (pugi::xml_node n = parent.first_child(); n;) {
        // Fetched before anything is inserted, so the new path placed after n is not itself
        // visited.
        pugi::xml_node next = n.next_sibling();
        if (n.type() != pugi::node_element) {
            n = next;
            continue;
        }
        const std::string tag = n.name();
        Inherited here = in;
        if (auto v = propOf(n, "stroke-dasharray"); !v.empty()) here.dashArray = v;
        if (auto v = propOf(n, "stroke-dashoffset"); !v.empty()) here.dashOffset = v;
        if (auto v = propOf(n, "stroke-linecap"); !v.empty()) here.lineCap = v;
        if (tag == "g" || tag == "svg" || tag == "a" || tag == "switch") {
            // The recursive call stands first so that it still runs once changed is true; the
            // other order would skip later groups.
            changed = rewrite(n, here) || changed;
            n = next;
            continue;
        }
        Outline o;
        // Only the shape's own stroke is looked at. An inherited none needs no test, because the
        // new path keeps the same parent and inherits it as well.
        if (!readPattern(here.dashArray, pattern) || !shapeOutline(n, o) || propOf(n, "stroke") == "none") {
            n = next;
            continue;
        }
        const bool capped = here.lineCap == "round" || here.lineCap == "square";
        std::string d;
        const float offset = here.dashOffset.empty() ? 0.f : std::strtof(here.dashOffset.c_str(), nullptr);
        if (!dashData(o, pattern, std::isfinite(offset) ? offset : 0.f, capped, d)) {
            // Too fine to spell out: stroked solid.
            n.remove_attribute("stroke-dasharray");
            setStyle(n, styleWithout(n.attribute("style").value(), {"stroke-dasharray"}));
            // Dropping the attribute is not enough: a pattern set on an enclosing group would
            // apply again, so none is written out.
            n.append_attribute("stroke-dasharray") = "none";
            changed = true;
            n = next;
            continue;
        }
        // Directly after the shape, so the dashes paint over its fill but stay beneath the
        // siblings that follow.
        pugi::xml_node dashes = parent.insert_child_after("path", n);
        for (pugi::xml_attribute a : n.attributes())
            if (!isGeometryAttr(a.name())) dashes.append_attribute(a.name()) = a.value();
        // Style wins over attributes, so these entries have to go or they would override the fill
        // and dash values set below.
        const std::string style = styleWithout(n.attribute("style").value(), {"fill", "stroke-dasharray", "stroke-dashoffset"});
        if (!style.empty()) dashes.append_attribute("style") = style.c_str();
        dashes.append_attribute("fill") = "none";
        dashes.append_attribute("stroke-dasharray") = "none";
        dashes.append_attribute("d") = d.c_str();
        // The shape keeps its fill and loses its stroke.
        n.remove_attribute("stroke-dasharray");
        n.remove_attribute("stroke-dashoffset");
        // A stroke left in the style would beat the attribute set next, and the solid outline
        // would show under the dashes.
        setStyle(n, styleWithout(n.attribute("style").value(), {"stroke", "stroke-dasharray", "stroke-dashoffset"}));
        // Written as an explicit none, since merely removing the attribute would let a group's
        // stroke through.
        if (auto s = n.attribute("stroke")) s.set_value("none");
        else n.append_attribute("stroke") = "none";
        changed = true;
        n = next;
    }
    return changed;
}

// pugixml may deliver the document in several chunks, so each write appends.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::optional<std::string> DashedStroke::expand(const std::string& svg) {
    // A cheap text search that spares documents without dashes the cost of parsing.
    if (svg.find("stroke-dasharray") == std::string::npos) return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default)) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), "svg") != 0) return std::nullopt;
    // rewrite reads properties only from the children of the node it is given, so those on the
    // root are gathered here.
    Inherited in;
    if (auto v = propOf(root, "stroke-dasharray"); !v.empty()) in.dashArray = v;
    if (auto v = propOf(root, "stroke-dashoffset"); !v.empty()) in.dashOffset = v;
    if (auto v = propOf(root, "stroke-linecap"); !v.empty()) in.lineCap = v;
    if (!rewrite(root, in)) return std::nullopt;
    StringWriter w;
    // Raw format adds no indentation or line breaks.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
    // The move is needed because out is a member of w, and returning a member would otherwise copy
    // the string.
    return std::move(w.out);
}

}  // namespace rt
