// ArtLoader: SVG module -> SymbolDefs (format: docs/art-format.md).
//   1. small parsers: numbers, transforms, frame ranges, motion, masks
//   2. geometry bounds of drawn art (all path commands, arcs sampled)
//   3. the scope walk: leaves, children, frame groups, labels
#include "runtime/ArtLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "runtime/ArtTypes.h"
#include "runtime/Utf8.h"

namespace rt {

namespace {

// Compared as plain text with the xmlns declarations of the root element, to find the prefix a
// module uses.
constexpr const char* KV_NS = "https://kelvanto.app/art";
constexpr float PI = 3.14159265358979f;
// Shared by all parses, so leaf ids do not repeat from one module to the next. It is atomic so
// that parses on different threads cannot draw the same id.
std::atomic<std::uint64_t> g_leafIds{1};

// ---------------------------------------------------------------- 1. small parsers

// Reads numbers from SVG attribute syntax: "10,20", "1.5.5", "-3e2", flags packed as "01".
class NumberReader {
public:
    // Keeps a pointer and no copy: the text has to outlive the reader, which is why callers hold
    // their pieces in named strings. A null pointer reads as empty text.
    explicit NumberReader(const char* s) : p_(s ? s : "") {}
    void skipSep() {
        while (*p_ && (std::isspace(static_cast<unsigned char>(*p_)) || *p_ == ',')) ++p_;
    }
    // Looks at one character, so a lone "-" passes here. number() makes the real decision.
    bool atNumber() {
        skipSep();
        return *p_ == '-' || *p_ == '+' || *p_ == '.' || std::isdigit(static_cast<unsigned char>(*p_));
    }
    // Finds where the number ends before converting it. A second dot ends it, so "1.5.5" gives 1.5
    // and then .5. On failure out is untouched and the position returns to where the number began.
    bool number(float& out) {
        if (!atNumber()) return false;
        const char* s = p_;
        if (*p_ == '-' || *p_ == '+') ++p_;
        bool dot = false, digits = false;
        while (*p_) {
            if (std::isdigit(static_cast<unsigned char>(*p_))) digits = true;
            else if (*p_ == '.' && !dot) dot = true;
            else break;
            ++p_;
        }
        // The exponent counts only with a digit behind it: "2e3" is 2000, while "2em" gives 2 and
        // leaves "em" for the caller to judge.
        if (digits && (*p_ == 'e' || *p_ == 'E')) {
            const char* e = p_ + 1;
            if (*e == '-' || *e == '+') ++e;
            if (std::isdigit(static_cast<unsigned char>(*e))) {
                p_ = e;
                while (std::isdigit(static_cast<unsigned char>(*p_))) ++p_;
            }
        }
        if (!digits) { p_ = s; return false; }
        // strtof() gets just the token found above. On the whole text it would also accept forms
        // that SVG does not have, such as hexadecimal.
        out = std::strtof(std::string(s, p_).c_str(), nullptr);
        return true;
    }
    bool flag(float& out) {  // arc flags may be written without separators
        skipSep();
        if (*p_ == '0' || *p_ == '1') { out = float(*p_ - '0'); ++p_; return true; }
        return false;
    }
    char peek() { skipSep(); return *p_; }
    void next() { if (*p_) ++p_; }
    bool done() { skipSep(); return *p_ == 0; }

private:
    const char* p_;
};

// Coordinates and sizes beyond this are no art of ours: positions this far off would overflow the
// compositor's pixel arithmetic, so such a value is refused like a malformed one.
constexpr float MAX_COORDINATE = 1e6f;
// The messages in inherit() and badNumber_ spell out this limit and MAX_COORDINATE, so they have
// to change together with the constants.
constexpr float MAX_FONT_SIZE = 1000;

// Called with the element and the attribute whose value is not one number (an optional "px" after
// it) within MAX_COORDINATE.
using BadNumber = std::function<void(const pugi::xml_node&, const char*)>;

// A missing attribute gives def silently; one that is present but refused gives def and calls bad,
// if there is one. "12" and "12px" pass; "12%", "1 2" and "2000000" are refused.
float numAttr(const pugi::xml_node& n, const char* name, float def = 0, const BadNumber* bad = nullptr) {
    auto a = n.attribute(name);
    if (!a) return def;
    NumberReader r(a.value());
    float v;
    if (r.number(v) && std::fabs(v) <= MAX_COORDINATE) {
        if (r.done()) return v;
        if (r.peek() == 'p') {
            r.next();
            if (r.peek() == 'x') {
                r.next();
                if (r.done()) return v;
            }
        }
    }
    if (bad && *bad) (*bad)(n, name);
    return def;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A presentation property from the attribute or from style="...".
std::string prop(const pugi::xml_node& n, const char* name) {
    // The style is searched before the attribute because in CSS it has precedence. An empty result
    // means the property is not set, and callers then keep their inherited or default value.
    if (auto st = n.attribute("style")) {
        std::string s = st.value();
        size_t pos = 0;
        while (pos < s.size()) {
            size_t semi = s.find(';', pos);
            if (semi == std::string::npos) semi = s.size();
            std::string decl = s.substr(pos, semi - pos);
            size_t colon = decl.find(':');
            if (colon != std::string::npos && trim(decl.substr(0, colon)) == name) return trim(decl.substr(colon + 1));
            pos = semi + 1;
        }
    }
    if (auto a = n.attribute(name)) return trim(a.value());
    return {};
}

// The six values stand in the order of SVG's matrix(): x' = a*x + c*y + tx and y' = b*x + d*y +
// ty.
Matrix translateM(float x, float y) { return {1, 0, 0, 1, x, y}; }
Matrix scaleM(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
Matrix rotateM(float deg) {
    float r = deg * PI / 180.f, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// SVG transform list; false on a syntax error (what was read so far is kept).
bool parseTransform(const char* s, Matrix& out) {
    out = {};
    if (!s) return true;
    const char* p = s;
    while (*p) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (!*p) break;
        const char* nameStart = p;
        while (*p && std::isalpha(static_cast<unsigned char>(*p))) ++p;
        std::string fn(nameStart, p);
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (fn.empty() || *p != '(') return false;
        const char* close = std::strchr(p, ')');
        if (!close) return false;
        std::string args(p + 1, close);
        p = close + 1;
        NumberReader r(args.c_str());
        std::vector<float> v;
        float f;
        while (r.number(f)) v.push_back(f);
        Matrix m;
        if (fn == "matrix" && v.size() == 6) m = {v[0], v[1], v[2], v[3], v[4], v[5]};
        else if (fn == "translate" && !v.empty()) m = translateM(v[0], v.size() > 1 ? v[1] : 0);
        else if (fn == "scale" && !v.empty()) m = scaleM(v[0], v.size() > 1 ? v[1] : v[0]);
        else if (fn == "rotate" && !v.empty()) {
            m = rotateM(v[0]);
            // The three-value form turns around a point: move that point to the origin, turn, move
            // back. With rotate(90 10 0) the point (10, 0) stays where it is.
            if (v.size() == 3) m = translateM(v[1], v[2]) * m * translateM(-v[1], -v[2]);
        } else if (fn == "skewX" && v.size() == 1) m = {1, 0, std::tan(v[0] * PI / 180.f), 1, 0, 0};
        else if (fn == "skewY" && v.size() == 1) m = {1, std::tan(v[0] * PI / 180.f), 0, 1, 0, 0};
        else return false;
        // Multiplying on the right makes the last transform in the list act first on a point:
        // "translate(10,0) scale(2)" takes x = 3 to 6 and then to 16.
        out = out * m;
    }
    return true;
}

struct Decomposed {
    float x, y, scaleX, scaleY, rotation;
};
// Position, rotation and scale of a matrix; skew is dropped. A mirrored matrix keeps scaleX positive
// and gives scaleY the sign.
Decomposed decompose(const Matrix& m) {
    // A mirror along x, scale(-1,1), has the determinant -1 and comes out as scaleX 1, scaleY -1
    // and rotation 180, which is the same mapping.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.a * m.d - m.b * m.c;
    float rot = sx > 0 ? std::atan2(m.b, m.a) * 180.f / PI : 0;
    // With the first column zero there is no angle to measure and no length to divide by, so the
    // second column's length is used: scale(0,2) gives 0 and 2.
    float sy = sx > 0 ? det / sx : std::sqrt(m.c * m.c + m.d * m.d);
    return {m.tx, m.ty, sx, sy, rot};
}

// "7" gives 7 to 7 and "3 - 8" gives 3 to 8; "0", "5-3" and "4x" are refused. first and last are
// written on success alone, so after a failure the caller still has the enclosing range.
bool parseRange(const std::string& s, int& first, int& last) {
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || a < 1) return false;
    long b = a;
    while (*end == ' ') ++end;
    if (*end == '-') {
        const char* q = end + 1;
        b = std::strtol(q, &end, 10);
        if (end == q || b < a) return false;
    }
    while (*end == ' ') ++end;
    if (*end) return false;
    if (b > 100000) return false;
    first = int(a);
    last = int(b);
    return true;
}

// Wants exactly four numbers, with a width and height that are not negative. r is written on
// success alone, so a bad mask leaves the earlier value.
bool parseMask(const char* s, Rect& r) {
    NumberReader rd(s);
    float v[4];
    for (float& f : v)
        if (!rd.number(f)) return false;
    if (!rd.done() || v[2] < 0 || v[3] < 0) return false;
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

// "x:0>40 r:0>330" -> keys; the failing token in `bad`.
bool parseMotion(const std::string& s, std::vector<MotionKey>& out, std::string& bad) {
    // Keys read before the failing token stay in out. applyCommon() clears them, so a motion takes
    // effect as a whole or not at all.
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
        size_t colon = tok.find(':'), gt = tok.find('>');
        if (colon == std::string::npos || gt == std::string::npos || gt < colon) { bad = tok; return false; }
        std::string key = tok.substr(0, colon);
        MotionKey k{};
        if (key == "x") k.prop = MotionKey::X;
        else if (key == "y") k.prop = MotionKey::Y;
        else if (key == "r") k.prop = MotionKey::Rotation;
        else if (key == "a") k.prop = MotionKey::Alpha;
        else if (key == "s") k.prop = MotionKey::Scale;
        else if (key == "sx") k.prop = MotionKey::ScaleX;
        else if (key == "sy") k.prop = MotionKey::ScaleY;
        else { bad = tok; return false; }
        std::string fromText = tok.substr(colon + 1, gt - colon - 1), toText = tok.substr(gt + 1);
        NumberReader a(fromText.c_str());
        NumberReader b(toText.c_str());
        if (!a.number(k.from) || !a.done() || !b.number(k.to) || !b.done()) { bad = tok; return false; }
        out.push_back(k);
    }
    return true;
}

// Knows #rrggbb and #rgb. Anything else, such as "none", a colour name or url(#id), returns false
// with rgb untouched, and inherit() then keeps the fill it had.
bool parseColor(const std::string& s, std::uint32_t& rgb) {
    if (s.size() == 7 && s[0] == '#') {
        char* end;
        unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        if (*end) return false;
        rgb = std::uint32_t(v);
        return true;
    }
    if (s.size() == 4 && s[0] == '#') {
        std::uint32_t v = 0;
        for (int i = 1; i < 4; ++i) {
            char c = char(std::tolower(static_cast<unsigned char>(s[i])));
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            // Multiplying by 17 doubles a hex digit: "#fa0" gives 255, 170 and 0, the same as
            // "#ffaa00".
            v = (v << 8) | std::uint32_t(d * 17);
        }
        rgb = v;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- 2. geometry bounds

struct BoundsAcc {
    // The box starts inside out, so the first point added sets all four sides. `any` tells an
    // empty box from a real one.
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    bool any = false;
    void add(Point p, float pad = 0) {
        x0 = std::min(x0, p.x - pad); y0 = std::min(y0, p.y - pad);
        x1 = std::max(x1, p.x + pad); y1 = std::max(y1, p.y + pad);
        any = true;
    }
    void add(const BoundsAcc& o) {
        // An empty box still holds its starting extremes; added as points, they would stretch this
        // one over the whole float range.
        if (!o.any) return;
        add(Point{o.x0, o.y0});
        add(Point{o.x1, o.y1});
    }
};

struct StrokeState {
    bool on = false;
    float width = 1;
};

// Takes the inherited state and changes just what the element sets itself. Any paint other than
// "none" or "transparent" counts as a stroke, gradients included. The width stays in the element's
// own units, and elementBounds() scales it.
StrokeState strokeOf(const pugi::xml_node& n, StrokeState inherited) {
    std::string s = prop(n, "stroke");
    if (!s.empty()) inherited.on = s != "none" && s != "transparent";
    std::string w = prop(n, "stroke-width");
    if (!w.empty()) {
        NumberReader r(w.c_str());
        float v;
        if (r.number(v)) inherited.width = v;
    }
    return inherited;
}

class Outline {  // points of one element's outline, transformed, with the stroke's half width as pad
public:
    Outline(const Matrix& m, float pad, BoundsAcc& acc) : m_(m), pad_(pad), acc_(acc) {}
    // The pad is added after the transform, so it must already be in the units of the scope and
    // not in those of the element.
    void pt(float x, float y) { acc_.add(m_.apply({x, y}), pad_); }
    void cubic(Point p0, Point c1, Point c2, Point p3) {
        // Samples the curve instead of solving for its extremes. The start point is left out,
        // because the command before this one has added it.
        for (int i = 1; i <= 16; ++i) {
            float t = i / 16.f, u = 1 - t;
            pt(u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
               u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y);
        }
    }
    void quad(Point p0, Point c, Point p2) {
        for (int i = 1; i <= 16; ++i) {
            float t = i / 16.f, u = 1 - t;
            pt(u * u * p0.x + 2 * u * t * c.x + t * t * p2.x, u * u * p0.y + 2 * u * t * c.y + t * t * p2.y);
        }
    }
    // Endpoint arc (SVG F.6.5) sampled along its centre parameterisation.
    void arc(Point p0, float rx, float ry, float phiDeg, bool large, bool sweep, Point p1) {
        rx = std::fabs(rx); ry = std::fabs(ry);
        // SVG draws an arc with a zero radius as a straight line, so its end point is enough.
        if (rx == 0 || ry == 0) { pt(p1.x, p1.y); return; }
        float phi = phiDeg * PI / 180.f, cp = std::cos(phi), sp = std::sin(phi);
        float dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
        // Half the way between the end points, turned into the ellipse's own axes. In this frame
        // the ellipse is upright and the centre can be computed without the angle.
        float x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
        float lam = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too small to span the two points grow just enough, as SVG asks: from (0,0) to
        // (10,0) with radius 3, lam is 25/9 and the radius becomes 5.
        if (lam > 1) { rx *= std::sqrt(lam); ry *= std::sqrt(lam); }
        float num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        float den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // After such growth num is zero in theory but may round to slightly below it. max() keeps
        // the square root from giving NaN. den is zero when both points coincide.
        float co = den > 0 ? std::sqrt(std::max(0.f, num / den)) : 0;
        // Two ellipses of this size pass through both points, with centres on opposite sides of
        // the chord. The two flags together choose one, and equal flags take the negative root.
        if (large == sweep) co = -co;
        float cxp = co * rx * y1 / ry, cyp = -co * ry * x1 / rx;
        float cx = cp * cxp - sp * cyp + (p0.x + p1.x) / 2, cy = sp * cxp + cp * cyp + (p0.y + p1.y) / 2;
        auto ang = [](float ux, float uy, float vx, float vy) {
            float a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
            return a;
        };
        float t1 = ang(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
        float dt = ang((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
        // atan2 gives the shorter turn, between -180 and 180 degrees, while the sweep flag fixes
        // the direction. A turn of -90 degrees with sweep set therefore becomes 270.
        if (!sweep && dt > 0) dt -= 2 * PI;
        if (sweep && dt < 0) dt += 2 * PI;
        for (int i = 0; i <= 32; ++i) {
            float t = t1 + dt * i / 32.f;
            float ex = rx * std::cos(t), ey = ry * std::sin(t);
            pt(cp * ex - sp * ey + cx, sp * ex + cp * ey + cy);
        }
    }

private:
    Matrix m_;
    float pad_;
    BoundsAcc& acc_;
};

void pathBounds(const char* d, Outline& o) {
    // Stops at the first piece it cannot read and keeps the points found so far, so the box covers
    // the readable beginning of the path.
    NumberReader r(d);
    Point cur, start, lastCtrl;
    char cmd = 0, prevCmd = 0;
    while (!r.done()) {
        char head = r.peek();
        // A letter starts a new command, and numbers without one repeat the last: "L 1 1 2 2" is
        // two lines. Numbers before the first letter end the walk.
        if (std::isalpha(static_cast<unsigned char>(head))) { cmd = head; r.next(); }
        else if (!cmd) return;
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char up = char(std::toupper(static_cast<unsigned char>(cmd)));
        float v[7];
        auto read = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!r.number(v[i])) return false;
            return true;
        };
        // Taken before the command moves cur: all points of one relative curve are measured from
        // its start, not from each other.
        Point base = rel ? cur : Point{0, 0};
        switch (up) {
        case 'Z':
            // Closing returns to the start of the subpath, so that a relative command following it
            // is measured from there.
            cur = start;
            o.pt(cur.x, cur.y);
            prevCmd = 'Z';
            if (std::isalpha(static_cast<unsigned char>(r.peek())) || r.done()) continue;
            return;  // numbers after Z: malformed, stop
        case 'M':
            if (!read(2)) return;
            cur = {base.x + v[0], base.y + v[1]};
            start = cur;
            o.pt(cur.x, cur.y);
            cmd = rel ? 'l' : 'L';  // further pairs are line-tos
            prevCmd = 'M';
            continue;
        case 'L':
            if (!read(2)) return;
            cur = {base.x + v[0], base.y + v[1]};
            o.pt(cur.x, cur.y);
            break;
        case 'H':
            if (!read(1)) return;
            cur.x = base.x + v[0];
            o.pt(cur.x, cur.y);
            break;
        case 'V':
            if (!read(1)) return;
            cur.y = (rel ? cur.y : 0) + v[0];
            o.pt(cur.x, cur.y);
            break;
        case 'C': {
            if (!read(6)) return;
            Point c1{base.x + v[0], base.y + v[1]}, c2{base.x + v[2], base.y + v[3]}, p{base.x + v[4], base.y + v[5]};
            o.cubic(cur, c1, c2, p);
            lastCtrl = c2;
            cur = p;
            break;
        }
        case 'S': {
            if (!read(4)) return;
            // The first control point is the previous one mirrored in the current point, but only
            // straight after C or S: with cur (10,0) and the last control (8,3) it is (12,-3).
            // After other commands it is the current point itself.
            Point c1 = (prevCmd == 'C' || prevCmd == 'S') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
            Point c2{base.x + v[0], base.y + v[1]}, p{base.x + v[2], base.y + v[3]};
            o.cubic(cur, c1, c2, p);
            lastCtrl = c2;
            cur = p;
            break;
        }
        case 'Q': {
            if (!read(4)) return;
            Point c{base.x + v[0], base.y + v[1]}, p{base.x + v[2], base.y + v[3]};
            o.quad(cur, c, p);
            lastCtrl = c;
            cur = p;
            break;
        }
        case 'T': {
            if (!read(2)) return;
            Point c = (prevCmd == 'Q' || prevCmd == 'T') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
            Point p{base.x + v[0], base.y + v[1]};
            o.quad(cur, c, p);
            // The computed control point is kept, since the next T in a chain mirrors this one in
            // turn.
            lastCtrl = c;
            cur = p;
            break;
        }
        case 'A': {
            // The flags are read as single digits because number() would swallow what follows
            // them: in "a5 5 0 0110 0" they are 0 and 1, and 10 is the x.
            if (!r.number(v[0]) || !r.number(v[1]) || !r.number(v[2]) || !r.flag(v[3]) || !r.flag(v[4]) ||
                !r.number(v[5]) || !r.number(v[6]))
                return;
            Point p{base.x + v[5], base.y + v[6]};
            o.arc(cur, v[0], v[1], v[2], v[3] != 0, v[4] != 0, p);
            cur = p;
            break;
        }
        default:
            return;
        }
        prevCmd = up;
    }
}

// Adds the outline of an element and its descendants to acc, in the coordinates that parent maps
// to. It has to mirror what gets drawn, since flush() sizes the leaf by this box and art beyond it
// would be cut off.
void elementBounds(const pugi::xml_node& n, const Matrix& parent, StrokeState stroke, BoundsAcc& acc) {
    auto num = [&](const char* name) { return numAttr(n, name); };
    std::string tag = n.name();
    // Definitions draw nothing where they stand, and walk() turns text and use into children of
    // their own.
    if (tag == "defs" || tag == "title" || tag == "desc" || tag == "metadata" || tag == "style" ||
        tag == "linearGradient" || tag == "radialGradient" || tag == "text" || tag == "use")
        return;
    Matrix t;
    parseTransform(n.attribute("transform").value(), t);
    Matrix m = parent * t;
    stroke = strokeOf(n, stroke);
    // The root of the determinant is the mean scale, taken for the stroke in both directions:
    // under scale(2,8) it is 4, so a stroke 3 wide pads by 6.
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    Outline o(m, stroke.on ? stroke.width * scale / 2 : 0, acc);
    if (tag == "g" || tag == "svg" || tag == "a" || tag == "switch") {
        for (auto c : n.children())
            if (c.type() == pugi::node_element) elementBounds(c, m, stroke, acc);
    } else if (tag == "rect") {
        float x = num("x"), y = num("y"), w = num("width"), h = num("height");
        // SVG does not draw a rectangle without width or height, so it must not widen the box
        // either.
        if (w <= 0 || h <= 0) return;
        o.pt(x, y); o.pt(x + w, y); o.pt(x, y + h); o.pt(x + w, y + h);
    } else if (tag == "circle" || tag == "ellipse") {
        float cx = num("cx"), cy = num("cy");
        float rx = tag == "circle" ? num("r") : num("rx");
        float ry = tag == "circle" ? rx : num("ry");
        if (rx <= 0 || ry <= 0) return;
        // The 64 steps include the four points on the axes, so an unrotated ellipse gets its full
        // extent.
        for (int i = 0; i < 64; ++i) {
            float a = 2 * PI * i / 64.f;
            o.pt(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
    } else if (tag == "line") {
        o.pt(num("x1"), num("y1"));
        o.pt(num("x2"), num("y2"));
    } else if (tag == "polyline" || tag == "polygon") {
        // Points are added in pairs, and a last x without its y is dropped.
        NumberReader r(n.attribute("points").value());
        float x, y;
        while (r.number(x) && r.number(y)) o.pt(x, y);
    } else if (tag == "path") {
        pathBounds(n.attribute("d").value(), o);
    }
}

// ---------------------------------------------------------------- 3. the scope walk

std::string xmlEscape(const std::string& s) {
    // pugixml hands out attribute values with their entities decoded. They must be escaped again
    // before they go into a new tag, where a bare quote would end the value early.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string printNode(const pugi::xml_node& n) {
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

// Turns the text of one module into symbols. run() checks the document, collects the shared
// definitions and calls parseScope() for each symbol group. walk() goes through a scope in
// document order: neighbouring plain art gathers in a Run, which flush() closes into one leaf,
// while use, text and marked groups become children through addChild(). A marked group is a scope
// too and goes back to parseScope(). The order of the children in the result is the order in the
// drawing.
class ModuleParser {
public:
    ModuleParser(const std::string& text, const std::string& file, ArtLoader::Result& res)
        : text_(text), file_(file), res_(res) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') newlines_.push_back(i);
    }

    int lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return int(std::upper_bound(newlines_.begin(), newlines_.end(), size_t(offset)) - newlines_.begin()) + 1;
    }
    int lineOf(const pugi::xml_node& n) const { return lineOf(n.offset_debug()); }
    void report(int line, const std::string& msg) {
        res_.messages.push_back(file_ + ":" + std::to_string(line) + ": " + msg);
    }

    void run() {
        // The nodes live in this document and end with run(), so whatever the symbols keep is
        // copied out as text or numbers.
        pugi::xml_document doc;
        pugi::xml_parse_result pr = doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!pr) {
            report(lineOf(pr.offset), pr.description());
            return;
        }
        pugi::xml_node svg = doc.document_element();
        // The walk below recurses per nesting level: refuse art nested deeper than any drawing needs
        // before it can exhaust the stack.
        if (auto deep = deeperThan(svg, MAX_NESTING)) {
            report(lineOf(deep), "nested too deeply (more than " + std::to_string(MAX_NESTING) + " levels)");
            return;
        }
        if (std::strcmp(svg.name(), "svg") != 0) {
            report(lineOf(svg), "root element is <" + std::string(svg.name()) + ">, not <svg>");
            return;
        }
        // From here on the module counts as read. Faults inside its symbols are reported and the
        // part concerned is skipped or takes its default, but the other symbols are still
        // delivered.
        res_.ok = true;
        module_ = ArtLoader::moduleOf(file_);
        for (auto a : svg.attributes()) {
            std::string an = a.name();
            // The prefix is whatever the module binds to the namespace: with xmlns:art the
            // attributes read are art:symbol, art:frame and so on. Without a declaration it stays
            // "kv:".
            if (an.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), KV_NS) == 0) prefix_ = an.substr(6) + ":";
        }
        // Has to come before the symbols, because flush() copies definitions into each leaf and a
        // gradient may stand below the art that uses it.
        collectDefs(svg);
        for (auto c : svg.children()) {
            if (c.type() != pugi::node_element) continue;
            auto sym = kv(c, "symbol");
            if (std::strcmp(c.name(), "g") == 0 && sym) {
                std::string name = trim(sym.value());
                if (name.empty()) { report(lineOf(c), "empty symbol name"); continue; }
                auto def = std::make_shared<SymbolDef>();
                def->name = name;
                def->line = lineOf(c);
                parseScope(c, *def, {}, true);
                res_.symbols.push_back(def);
            }
        }
    }

private:
    static constexpr int MAX_NESTING = 256;

    // The first element found nested more than `limit` levels below `root`, without recursing.
    static pugi::xml_node deeperThan(const pugi::xml_node& root, int limit) {
        // Keeps its own stack on the heap, so even very deep input cannot exhaust the call stack
        // here. The root is level 0: level 256 passes and 257 is refused.
        std::vector<std::pair<pugi::xml_node, int>> todo{{root, 0}};
        while (!todo.empty()) {
            auto [n, d] = todo.back();
            todo.pop_back();
            if (d > limit) return n;
            for (auto c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) todo.emplace_back(c, d + 1);
        }
        return {};
    }

    // One looked-through group around drawn art: its opening tag (for leaves) and what it does to children.
    struct Ctx {
        Matrix m;
        // Used for children alone. Drawn art gets its group opacity from the wrapper tags.
        float opacity = 1;
        StrokeState stroke;
        std::vector<std::string> wrappers;  // opening <g> tags from the scope root inwards
        std::uint32_t fill = 0x3b2a1a;
        bool hasFill = false;
        float fontSize = 24;
        bool bold = false;
    };
    // Plain art with one common frame range, gathered as SVG text together with its bounds until
    // flush() makes a leaf of it. A last frame of -1 means up to the end of the scope, whose
    // length is not known yet.
    struct Run {
        std::string body;
        BoundsAcc bounds;
        int first = 1, last = -1;
        bool open = false;
    };
    // What is counted while one symbol or nested group is read. nextId numbers the children in
    // document order. maxFrame is the highest frame used, which becomes the length of a scope
    // without kv:frames.
    struct Scope {
        SymbolDef* def = nullptr;
        int nextId = 1;
        int maxFrame = 1;
        Run run;
        bool inFrameGroup = false;
    };

    pugi::xml_attribute kv(const pugi::xml_node& n, const char* name) const {
        return n.attribute((prefix_ + name).c_str());
    }
    bool hasKv(const pugi::xml_node& n) const {
        for (auto a : n.attributes())
            if (std::strncmp(a.name(), prefix_.c_str(), prefix_.size()) == 0) return true;
        return false;
    }
    // A frame group: a <g> whose only markings are kv:frame and kv:label.
    bool isFrameGroup(const pugi::xml_node& n) const {
        // Ordinary attributes such as fill are allowed. Any other marking, such as kv:name, makes
        // the group a child with a scope of its own.
        if (std::strcmp(n.name(), "g") != 0 || !kv(n, "frame")) return false;
        for (auto a : n.attributes()) {
            std::string an = a.name();
            if (an.rfind(prefix_, 0) == 0 && an != prefix_ + "frame" && an != prefix_ + "label") return false;
        }
        return true;
    }
    bool isChild(const pugi::xml_node& n) const {
        std::string tag = n.name();
        if (tag == "use" || tag == "text") return true;
        if (tag == "g") return hasKv(n) && !isFrameGroup(n);
        return false;
    }
    // Anything inside that the walk must see (a child or a frame group) makes a group looked through.
    bool holdsMarked(const pugi::xml_node& n) const {
        // A plain shape with its own kv:frame counts as well. Otherwise its group would go into a
        // leaf as one piece and the shape would lose its range.
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (isChild(c) || isFrameGroup(c) || kv(c, "frame") || holdsMarked(c)) return true;
        }
        return false;
    }

    void collectDefs(const pugi::xml_node& root) {
        for (auto d : root.select_nodes(".//*[local-name()='linearGradient' or local-name()='radialGradient' or "
                                        "local-name()='clipPath' or local-name()='pattern' or local-name()='filter']")) {
            auto n = d.node();
            if (std::strstr(n.name(), "Gradient")) boundingBoxFractionsToPercent(n);
            // Stored as text because each leaf is a separate SVG document and cannot refer to this
            // one. The rewrite above has to come first. Of two definitions with the same id, the
            // later one stays.
            if (auto id = n.attribute("id")) defs_[id.value()] = printNode(n);
        }
    }

    // SVG reads unitless coordinates of an objectBoundingBox gradient as fractions of the box;
    // SDL_image's rasteriser reads them as pixels (a 0..1 gradient becomes one flat colour). Percentages
    // mean the same to both, so fractions are rewritten as percentages.
    static void boundingBoxFractionsToPercent(pugi::xml_node n) {
        // Coordinates in user space are lengths and not fractions, so they stay as they are.
        if (std::strcmp(n.attribute("gradientUnits").value(), "userSpaceOnUse") == 0) return;
        for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
            auto a = n.attribute(name);
            if (!a) continue;
            std::string v = trim(a.value());
            char* end = nullptr;
            float f = std::strtof(v.c_str(), &end);
            if (v.empty() || !end || *end) continue;  // already has a unit or a percent sign
            // 0.25 becomes "25.000000%". The attribute is changed in the parsed document itself,
            // so printNode() picks it up.
            a.set_value((std::to_string(f * 100) + "%").c_str());
        }
    }

    // Module defs a leaf refers to (url(#id) and gradient href chains).
    std::string defsFor(const std::string& body) const {
        std::vector<std::string> ids;
        auto scan = [&](const std::string& s) {
            for (size_t p = s.find("url(#"); p != std::string::npos; p = s.find("url(#", p + 1)) {
                size_t e = s.find(')', p);
                if (e != std::string::npos) ids.push_back(trim(s.substr(p + 5, e - p - 5)));
            }
            for (const char* key : {"href=\"#", "xlink:href=\"#"}) {
                size_t kl = std::strlen(key);
                for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + 1)) {
                    size_t e = s.find('"', p + kl);
                    if (e != std::string::npos) ids.push_back(s.substr(p + kl, e - p - kl));
                }
            }
        };
        scan(body);
        std::string out;
        std::vector<std::string> done;
        // The list grows while it is walked: a gradient that refers to another adds that one's id.
        // This is why the loop uses an index, and `done` keeps out second copies and endless
        // circles. Ids the module does not define are passed over.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (std::find(done.begin(), done.end(), ids[i]) != done.end()) continue;
            done.push_back(ids[i]);
            auto it = defs_.find(ids[i]);
            if (it == defs_.end()) continue;
            out += it->second;
            scan(it->second);
        }
        return out;
    }

    // Writes the opening tag that stands for a group inside a leaf. The markings are dropped
    // because the leaf does not declare their namespace, and the id because addArt() repeats the
    // tag around each element and an id must be unique.
    static std::string openTag(const pugi::xml_node& n, bool keepTransform, bool keepOpacity, const std::string& prefix) {
        std::string s = "<g";
        for (auto a : n.attributes()) {
            std::string an = a.name();
            if (an.rfind(prefix, 0) == 0 || an == "id" || an.rfind("xmlns", 0) == 0) continue;
            if (!keepTransform && an == "transform") continue;
            if (!keepOpacity && an == "opacity") continue;
            s += " " + an + "=\"" + xmlEscape(a.value()) + "\"";
        }
        return s + ">";
    }

    // Takes the context by value, so the changes hold for this element and what is inside it,
    // while its siblings still see the old one.
    Ctx inherit(const pugi::xml_node& n, Ctx c) {
        c.stroke = strokeOf(n, c.stroke);
        std::uint32_t rgb;
        if (parseColor(prop(n, "fill"), rgb)) { c.fill = rgb; c.hasFill = true; }
        std::string fs = prop(n, "font-size");
        if (!fs.empty()) {
            NumberReader r(fs.c_str());
            float v = 0;
            // "18" and "18px" are taken. "1.5em" and "120%" are reported, and the inherited size
            // stays.
            const bool read = r.number(v);
            if (read && r.peek() == 'p') {
                r.next();
                if (r.peek() == 'x') r.next();
            }
            if (read && r.done() && v > 0 && v <= MAX_FONT_SIZE) c.fontSize = v;
            else report(lineOf(n), "bad font-size \"" + fs + "\" (want a size above 0, at most 1000), ignored");
        }
        std::string fw = prop(n, "font-weight");
        // Numeric weights are bold from 600. atoi() gives 0 for words such as "normal", which
        // therefore turn an inherited bold off.
        if (!fw.empty()) c.bold = fw == "bold" || fw == "bolder" || std::atoi(fw.c_str()) >= 600;
        return c;
    }

    float opacityOf(const pugi::xml_node& n) const {
        std::string o = prop(n, "opacity");
        if (o.empty()) return 1;
        return std::clamp(std::strtof(o.c_str(), nullptr), 0.f, 1.f);
    }

    Matrix transformOf(const pugi::xml_node& n) {
        Matrix t;
        if (!parseTransform(n.attribute("transform").value(), t))
            report(lineOf(n), std::string("cannot read transform \"") + n.attribute("transform").value() + "\"");
        return t;
    }

    // Closes the open run and appends it to the scope as one leaf. Calling it with nothing open
    // does nothing, so callers need not check.
    void flush(Scope& s) {
        Run& r = s.run;
        if (!r.open) return;
        r.open = false;
        // Art without an outline, such as a rectangle of zero width, makes no leaf and uses up no
        // id.
        if (!r.bounds.any) { r.body.clear(); return; }
        auto leaf = std::make_shared<ArtLeaf>();
        leaf->id = g_leafIds++;
        // Rounded outwards to whole units, so that edges covering part of a pixel are not cut: 2.3
        // to 9.1 becomes 2 to 10.
        float x0 = std::floor(r.bounds.x0), y0 = std::floor(r.bounds.y0);
        float x1 = std::ceil(r.bounds.x1), y1 = std::ceil(r.bounds.y1);
        // A thin horizontal line without a stroke on a whole coordinate has no height. One unit
        // keeps the leaf's image from having a side of zero.
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        leaf->bounds = {x0, y0, x1 - x0, y1 - y0};
        std::ostringstream os;
        // The size equals the viewBox, so one unit is one pixel at scale 1. The viewBox starts at
        // the bounds' corner, so the art can keep its own coordinates.
        os << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
           << (x1 - x0) << "\" height=\"" << (y1 - y0) << "\" viewBox=\"" << x0 << " " << y0 << " " << (x1 - x0)
           << " " << (y1 - y0) << "\">";
        std::string defs = defsFor(r.body);
        if (!defs.empty()) os << "<defs>" << defs << "</defs>";
        os << r.body << "</svg>";
        leaf->svg = os.str();
        ChildDecl d;
        d.kind = ChildDecl::Kind::Leaf;
        d.id = s.nextId++;
        d.firstFrame = r.first;
        d.lastFrame = r.last;
        d.leaf = std::move(leaf);
        d.key = "#" + std::to_string(d.id);
        s.def->children.push_back(std::move(d));
        r.body.clear();
        r.bounds = {};
    }

    void addArt(Scope& s, const pugi::xml_node& n, const Ctx& c, int first, int last) {
        Run& r = s.run;
        // A leaf has a single frame range, so a change closes the run: art on 1-5 followed by art
        // on 6-9 gives two leaves.
        if (r.open && (r.first != first || r.last != last)) flush(s);
        if (!r.open) { r.open = true; r.first = first; r.last = last; }
        // The wrappers are opened and closed around each element. The body is then always well
        // formed, and elements from different groups can share a leaf.
        for (auto& w : c.wrappers) r.body += w;
        r.body += printNode(n);
        for (size_t i = 0; i < c.wrappers.size(); ++i) r.body += "</g>";
        transformOf(n);  // reports a transform it cannot read
        // The groups' transforms reach the drawing through the wrapper tags and the bounds through
        // c.m. Both have to describe the same groups, or the box would miss the art.
        elementBounds(n, c.m, c.stroke, r.bounds);
        checkNumbers(n);
        if (last > 0) s.maxFrame = std::max(s.maxFrame, last);
    }

    // The drawn art's single-number attributes (the rasteriser reads them too): a malformed one is
    // reported rather than drawn as whatever the rasteriser makes of it.
    void checkNumbers(const pugi::xml_node& n) {
        const std::string tag = n.name();
        if (tag == "defs" || tag == "linearGradient" || tag == "radialGradient") return;  // fractions, percent
        static const char* const names[] = {"x",  "y",  "width", "height", "rx", "ry", "r",
                                            "cx", "cy", "x1",    "y1",     "x2", "y2", "stroke-width"};
        for (const char* name : names)
            if (n.attribute(name)) numAttr(n, name, 0, &badNumber_);
        for (auto c : n.children())
            if (c.type() == pugi::node_element) checkNumbers(c);
    }

    // The frame range a node carries itself (kv:frame), or the enclosing one.
    bool rangeOf(const pugi::xml_node& n, int& first, int& last) {
        // The caller passes in the enclosing range, and it stays when there is no kv:frame. A
        // range given here replaces it and is not cut to it.
        auto fa = kv(n, "frame");
        if (!fa) return true;
        if (!parseRange(trim(fa.value()), first, last)) {
            report(lineOf(n), std::string("bad frame \"") + fa.value() + "\" (want N or N-M, from 1)");
            return false;
        }
        return true;
    }

    // Reads a symbol or a nested group into def. The header attributes come first, then the
    // content over an open range from frame 1, and last whatever depends on the scope's final
    // length.
    void parseScope(const pugi::xml_node& g, SymbolDef& def, const Ctx& outer, bool isSymbol) {
        Scope s;
        s.def = &def;
        def.module = module_;
        def.file = file_;
        if (auto fa = kv(g, "frames")) {
            int f = std::atoi(fa.value());
            if (f < 1) report(lineOf(g), std::string("bad frames \"") + fa.value() + "\"");
            else def.frames = f;
        }
        // A nested group's mask is read by applyCommon() instead, as part of the child that places
        // it.
        if (isSymbol) {
            if (auto ma = kv(g, "mask")) {
                Rect r;
                if (parseMask(ma.value(), r)) def.mask = r;
                else report(lineOf(g), std::string("bad mask \"") + ma.value() + "\" (want x y w h)");
            }
        }
        Ctx c = inherit(g, outer);
        // The group's own transform and opacity are not part of its content. For a nested group
        // addChild() puts them on the child, so keeping them here would apply them twice.
        c.m = {};
        c.opacity = 1;
        std::vector<std::string> wr;
        for (auto& w : outer.wrappers) wr.push_back(w);
        wr.push_back(openTag(g, false, false, prefix_));
        // Outer wrappers lose their transforms: the child's own transform places the scope.
        c.wrappers.clear();
        for (auto& w : wr) c.wrappers.push_back(stripTransform(w));
        walk(g, s, c, 1, -1);
        // Art at the end of the scope has nothing after it to close its run and would be lost
        // without this.
        flush(s);
        bool declared = bool(kv(g, "frames"));
        // Without kv:frames the highest frame used sets the length: art on 1-5 and on 8 makes 8
        // frames. With it, the declared number stands and later frames are reported.
        if (!declared) def.frames = std::max(def.frames, s.maxFrame);
        else if (s.maxFrame > def.frames)
            report(lineOf(g), "frames beyond kv:frames=" + std::to_string(def.frames) + " are never shown");
        // Open ranges can be closed only now, since frames further down may have lengthened the
        // scope.
        for (auto& d : def.children) {
            if (d.lastFrame < 0) d.lastFrame = def.frames;
        }
        // Sorted by frame. The stable sort keeps labels on the same frame in document order.
        std::stable_sort(def.labels.begin(), def.labels.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    }

    // A nested scope keeps what its outer groups paint with, not where they put it or how opaque they
    // are (the child's own transform and alpha carry those).
    static std::string stripTransform(std::string tag) {
        // The leading blank keeps names that merely end alike, such as fill-opacity, from
        // matching. The next quote is sure to end the value, because openTag() escapes quotes
        // inside it.
        for (const char* attr : {" transform=\"", " opacity=\""}) {
            size_t p = tag.find(attr);
            if (p == std::string::npos) continue;
            size_t e = tag.find('"', p + std::strlen(attr));
            tag = tag.substr(0, p) + tag.substr(e + 1);
        }
        return tag;
    }

    // Handles each element by the first test that fits: frame group, child, group with marked
    // content, plain art. The order matters, since a group with kv:frame alone would otherwise go
    // into a leaf like plain art.
    void walk(const pugi::xml_node& parent, Scope& s, const Ctx& c, int first, int last) {
        for (auto n : parent.children()) {
            if (n.type() != pugi::node_element) continue;
            std::string tag = n.name();
            // Elements with a namespace prefix, such as an editor's private data, are passed over
            // with everything in them.
            if (tag == "defs" || tag == "title" || tag == "desc" || tag == "metadata" || tag == "style" ||
                tag.find(':') != std::string::npos)
                continue;
            // `<use kv:symbol=...>` is an instance; only a symbol group belongs at the top.
            if (tag == "g" && kv(n, "symbol")) {
                report(lineOf(n), "symbol \"" + std::string(kv(n, "symbol").value()) +
                                      "\" is not a direct child of <svg>; drawn as plain art");
            }
            if (isFrameGroup(n)) {
                int f1 = first, f2 = last;
                if (s.inFrameGroup) report(lineOf(n), "frame groups do not nest");
                // A range that cannot be read drops the whole group, since there is no telling
                // when its content should show.
                if (!rangeOf(n, f1, f2)) continue;
                if (n.attribute("transform")) report(lineOf(n), "transform on a frame group is ignored");
                if (auto la = kv(n, "label")) s.def->labels.push_back({trim(la.value()), f1});
                // Counted here as well as for the art inside, so that an empty frame group still
                // lengthens the scope.
                s.maxFrame = std::max(s.maxFrame, f2);
                bool was = s.inFrameGroup;
                s.inFrameGroup = true;
                Ctx inner = c;
                std::string open = openTag(n, false, true, prefix_);
                // A bare tag would only add text around each element of the leaf.
                if (open != "<g>") inner.wrappers.push_back(open);
                inner = inherit(n, inner);
                inner.opacity *= opacityOf(n);
                walk(n, s, inner, f1, f2);
                s.inFrameGroup = was;
                continue;
            }
            if (isChild(n)) {
                int f1 = first, f2 = last;
                if (!rangeOf(n, f1, f2)) continue;
                // Art before the child must end up in a leaf below it and art after it in another
                // one above it. Without this, both would merge into one leaf and the stacking
                // order would change.
                flush(s);
                addChild(n, s, c, f1, f2);
                continue;
            }
            int f1 = first, f2 = last;
            if (!rangeOf(n, f1, f2)) continue;
            if (tag == "g" && holdsMarked(n)) {
                Ctx inner = inherit(n, c);
                // The same transform goes into the matrix, for bounds and child positions, and
                // into the wrapper tag, for the drawing.
                inner.m = c.m * transformOf(n);
                inner.opacity = c.opacity * opacityOf(n);
                inner.wrappers.push_back(openTag(n, true, true, prefix_));
                walk(n, s, inner, f1, f2);
                continue;
            }
            addArt(s, n, c, f1, f2);
        }
    }

    // Sets what the three kinds of child share. The frame range must be set before the call,
    // because the check for a motion on a single frame looks at it.
    void applyCommon(ChildDecl& d, const pugi::xml_node& n, const Ctx& c, const Matrix& m) {
        Decomposed t = decompose(m);
        d.x = t.x; d.y = t.y; d.scaleX = t.scaleX; d.scaleY = t.scaleY; d.rotation = t.rotation;
        // Opacities multiply from the scope inwards: a child at 0.5 in a group at 0.5 gets 0.25.
        d.alpha = c.opacity * opacityOf(n);
        d.line = lineOf(n);
        if (auto v = kv(n, "visible")) d.visible = std::strcmp(v.value(), "false") != 0;
        if (auto ma = kv(n, "mask")) {
            Rect r;
            if (parseMask(ma.value(), r)) d.mask = r;
            else report(lineOf(n), std::string("bad mask \"") + ma.value() + "\" (want x y w h)");
        }
        if (auto p = kv(n, "play")) d.startStopped = std::strcmp(p.value(), "stop") == 0;
        if (auto tw = kv(n, "tween")) {
            std::string bad;
            if (!parseMotion(tw.value(), d.motion, bad)) {
                d.motion.clear();
                report(lineOf(n), "bad motion \"" + bad + "\" (want KEY:FROM>TO, keys x y r a s sx sy)");
            } else if (d.lastFrame > 0 && d.lastFrame == d.firstFrame) {
                report(lineOf(n), "motion on a single frame does nothing");
            }
        }
        if (auto nm = kv(n, "name")) d.name = trim(nm.value());
    }

    void addChild(const pugi::xml_node& n, Scope& s, const Ctx& c, int first, int last) {
        ChildDecl d;
        d.id = s.nextId++;
        d.firstFrame = first;
        d.lastFrame = last;
        if (last > 0) s.maxFrame = std::max(s.maxFrame, last);
        std::string tag = n.name();
        Matrix own = transformOf(n);
        if (tag == "use") {
            d.kind = ChildDecl::Kind::Instance;
            std::string sym;
            // The symbol attribute wins over href, and href over xlink:href. A leading '#' is cut,
            // so "#coin" and "coin" name the same symbol. It is linked to its definition later, by
            // the library.
            if (auto a = kv(n, "symbol")) sym = a.value();
            else if (auto h = n.attribute("href")) sym = h.value();
            else if (auto xh = n.attribute("xlink:href")) sym = xh.value();
            sym = trim(sym);
            if (!sym.empty() && sym[0] == '#') sym = sym.substr(1);
            if (sym.empty()) report(lineOf(n), "<use> without a symbol");
            d.symbol = sym;
            // In SVG the x and y of a use act as a further translation inside its own transform,
            // so they stand at the right end and are scaled and turned with it.
            Matrix m = c.m * own * translateM(numAttr(n, "x", 0, &badNumber_), numAttr(n, "y", 0, &badNumber_));
            applyCommon(d, n, c, m);
            // An unnamed child is keyed by its place in the scope, so inserting an element before
            // it changes the key. A name together with the symbol does not depend on the place.
            d.key = d.name.empty() ? "#" + std::to_string(d.id) : "n:" + d.name + "|s:" + d.symbol;
        } else if (tag == "text") {
            d.kind = ChildDecl::Kind::Text;
            Ctx tc = inherit(n, c);
            // tspans may carry their own style; the first one that does sets the field's format
            for (auto ts : n.children("tspan")) { tc = inherit(ts, tc); break; }
            TextDecl& t = d.text;
            t.format.size = tc.fontSize > 0 ? tc.fontSize : 24;
            t.format.color = tc.hasFill ? tc.fill : 0x3b2a1a;
            t.format.bold = tc.bold;
            std::string anchor = prop(n, "text-anchor");
            t.format.align = anchor == "middle" ? TextField::Align::Center
                             : anchor == "end"  ? TextField::Align::Right
                                                : TextField::Align::Left;
            std::string content;
            int spans = 0;
            for (auto ch : n.children()) {
                if (ch.type() == pugi::node_pcdata) content += ch.value();
                else if (std::strcmp(ch.name(), "tspan") == 0) {
                    // The first tspan never starts a line. A later one does if it has dy or x;
                    // without them it continues the line, as a mere change of style would.
                    if (spans++ && (ch.attribute("dy") || ch.attribute("x"))) content += "\n";
                    content += ch.text().get();
                }
            }
            t.text = trim(content);
            t.wrap = kv(n, "wrap") && std::strcmp(kv(n, "wrap").value(), "true") == 0;
            t.input = kv(n, "input") && std::strcmp(kv(n, "input").value(), "true") == 0;
            t.password = kv(n, "password") && std::strcmp(kv(n, "password").value(), "true") == 0;
            if (auto mc = kv(n, "maxchars")) t.maxChars = std::max(0, std::atoi(mc.value()));
            float est = 0;
            // A rough width for a field without kv:width: 0.56 of the font size per character, or
            // the full size from 0x2e80 on, where the CJK blocks begin. At size 24 "Ab" gives
            // 26.88, and two Chinese characters give 48.
            for (char32_t cp : Utf8::decode(t.text)) est += (cp < 0x2e80 ? 0.56f : 1.0f) * t.format.size;
            // At least 1, so that an empty text still has a field with some width.
            t.width = kv(n, "width") ? numAttr(n, (prefix_ + "width").c_str(), est, &badNumber_) : std::max(est, 1.f);
            t.height = kv(n, "height") ? numAttr(n, (prefix_ + "height").c_str(), t.format.size * 1.4f, &badNumber_)
                                       : t.format.size * 1.4f;
            float ax = numAttr(n, "x", 0, &badNumber_), ay = numAttr(n, "y", 0, &badNumber_);
            // SVG's x is the anchor point, while a field is placed by its left edge: centred on x
            // = 100 and 40 wide, it starts at 80.
            float left = t.format.align == TextField::Align::Center  ? ax - t.width / 2
                         : t.format.align == TextField::Align::Right ? ax - t.width
                                                                     : ax;
            // SVG's y is the baseline and the field is placed by its top, so it moves up by one
            // font size.
            Matrix m = c.m * own * translateM(left, ay - t.format.size);
            applyCommon(d, n, c, m);
            d.key = d.name.empty() ? "#" + std::to_string(d.id) : "n:" + d.name + "|text";
        } else {
            d.kind = ChildDecl::Kind::Nested;
            Matrix m = c.m * own;
            applyCommon(d, n, c, m);
            auto nested = std::make_shared<SymbolDef>();
            nested->line = lineOf(n);
            Ctx inner = c;
            parseScope(n, *nested, inner, false);
            // The mask belongs to the child that places the scope; held by the nested scope too,
            // it would be applied twice.
            if (d.mask) nested->mask.reset();
            d.nested = std::move(nested);
            d.key = "#" + std::to_string(d.id);
        }
        s.def->children.push_back(std::move(d));
    }

    // This and res_ are references, so the parser must not outlive the call of parse() that
    // supplies them.
    const std::string& text_;
    std::string file_;
    ArtLoader::Result& res_;
    std::vector<size_t> newlines_;
    std::string module_;
    std::string prefix_ = "kv:";
    // Holds `this`, so a copy of the parser would still report through the original. parse() uses
    // the parser in place and never copies it.
    BadNumber badNumber_ = [this](const pugi::xml_node& n, const char* name) {
        report(lineOf(n), std::string("bad number ") + name + "=\"" + n.attribute(name).value() +
                              "\" (want one number within 1e6), ignored");
    };
    std::map<std::string, std::string> defs_;
};

}  // namespace

// A result can be ok and carry messages as well: the module is usable, but parts of it were left
// out or took default values.
ArtLoader::Result ArtLoader::parse(const std::string& svgText, const std::string& fileName) {
    Result res;
    ModuleParser(svgText, fileName, res).run();
    return res;
}

// Cuts the folder, with either kind of slash, and the last extension: "assets/art/bopkin.svg"
// gives "bopkin", and "a.b.svg" gives "a.b".
std::string ArtLoader::moduleOf(const std::string& fileName) {
    size_t slash = fileName.find_last_of("/\\");
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace rt
