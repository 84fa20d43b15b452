/*
 * Turns SVG leaves into textures, one per leaf and quantised scale, and keeps their total size
 * near a byte budget. get() makes a missing raster at once, while getNearest() draws with the
 * closest one it has and notes the exact one in wanted_. refine(), called with the number of the
 * frame just drawn, makes the noted ones once their scale has held still, large ones a band of
 * rows at a time through prepareBand(). New rasters end in install(), which fills entries_, steps_
 * and bytes_ together; forget() undoes the same three. Eviction goes by lastUse and spares what
 * the current frame has used.
 */
#include "runtime/LeafCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ArtTypes.h"
#include "runtime/DashedStroke.h"
#include "runtime/Log.h"

namespace rt {

namespace {
constexpr int MAX_TEXTURE_SIDE = 4096;

// Scales are kept in 4096ths. With the limits below, a quantised scale runs from 64 to 65536, and
// the step part of a cache key has to hold that whole range.
constexpr float QUANT = 4096;
constexpr float MIN_SCALE = 1.f / 64, MAX_SCALE = 16;

}  // namespace

int LeafCache::quantOf(float scale) { return int(std::lround(scale * QUANT)); }

float LeafCache::exactScale(float s) {
    s = std::clamp(std::fabs(s), MIN_SCALE, MAX_SCALE);
    return float(quantOf(s)) / QUANT;
}

float LeafCache::scaleStep(float s) {
    s = std::fabs(s);
    if (s <= 1.f / 8) return 1.f / 8;
    if (s <= 2) return std::ceil(s * 8 - 1e-3f) / 8;
    if (s <= 4) return std::ceil(s * 4 - 1e-3f) / 4;
    return std::min(16.f, std::ceil(s - 1e-3f));
}

namespace {

// Shrinks x0..x1 x y0..y1 from its edges while they hold a pixel that is not fully opaque (the edge
// with the largest share first, so a transparent column does not cost a row), a rim of `maxRim` a side
// at most; then checks that what is left is opaque throughout.
template <class Alpha>
bool shrinkToOpaque(const Alpha& px, int& x0, int& y0, int& x1, int& y1, int maxRim) {
    auto rowGaps = [&](int y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += px(x, y) != 0xff;
        return n;
    };
    auto colGaps = [&](int x) {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += px(x, y) != 0xff;
        return n;
    };
    bool found = false;
    // The limit counts the trims of all four edges together. The box also stays more than 4 pixels
    // a side before each trim.
    for (int i = 0; i < 4 * maxRim && x1 - x0 > 4 && y1 - y0 > 4; ++i) {
        const int gaps[4] = {rowGaps(y0), rowGaps(y1 - 1), colGaps(x0), colGaps(x1 - 1)};
        // Shares make edges of different length comparable: 10 gaps in a row of 200 are 0.05, 5
        // gaps in a column of 20 are 0.25, so the column goes first. On a tie the earlier edge in
        // the array goes.
        const float share[4] = {float(gaps[0]) / float(x1 - x0), float(gaps[1]) / float(x1 - x0),
                                float(gaps[2]) / float(y1 - y0), float(gaps[3]) / float(y1 - y0)};
        const int worst = int(std::max_element(share, share + 4) - share);
        if (gaps[worst] == 0) {
            found = true;
            break;
        }
        switch (worst) {
        case 0: ++y0; break;
        case 1: --y1; break;
        case 2: ++x0; break;
        default: --x1; break;
        }
    }
    // The last round found the four edge lines without a gap, so only the pixels inside them are
    // left to check.
    if (found)
        for (int y = y0 + 1; y < y1 - 1 && found; ++y)
            for (int x = x0 + 1; x < x1 - 1; ++x)
                if (px(x, y) != 0xff) {
                    found = false;
                    break;
                }
    return found;
}

}  // namespace

// Gives the part of the raster that is opaque throughout, or an empty rectangle when there is none
// or a side is under 8 pixels. The alpha is read from the top byte of a 32-bit pixel, so the
// surface must be ARGB8888, as loadSized() and prepareBand() make it.
SDL_Rect LeafCache::opaqueRect(SDL_Surface* s) {
    if (!s || s->w < 8 || s->h < 8) return {0, 0, 0, 0};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto px = [s](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch)[x] >> 24;
    };
    // A rim a few pixels wide at most; anything wider is not a backdrop.
    int x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;
    bool found = shrinkToOpaque(px, x0, y0, x1, y1, std::max(8, std::min(s->w, s->h) / 16));
    if (!found) {
        // A backdrop whose decorations (clouds, shadows) reach far past its opaque body: the opaque
        // runs through its centre give the body's box.
        const int cx = s->w / 2, cy = s->h / 2;
        if (px(cx, cy) == 0xff) {
            // The box starts empty at the centre and grows along the centre row and column until a
            // pixel is not opaque. x1 and y1 end one past the last opaque pixel.
            x0 = x1 = cx;
            y0 = y1 = cy;
            while (x0 > 0 && px(x0 - 1, cy) == 0xff) --x0;
            while (x1 < s->w && px(x1, cy) == 0xff) ++x1;
            while (y0 > 0 && px(cx, y0 - 1) == 0xff) --y0;
            while (y1 < s->h && px(cx, y1) == 0xff) ++y1;
            // The body must fill at least a quarter of the raster: in 400 x 300 pixels, a box of
            // 200 x 150 just passes. The runs saw one row and one column only, so the box is still
            // trimmed and checked in full.
            if (long(x1 - x0) * (y1 - y0) * 4 >= long(s->w) * s->h)
                found = shrinkToOpaque(px, x0, y0, x1, y1, std::max(8, std::min(x1 - x0, y1 - y0) / 16));
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return found ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

namespace {

// Rounds up so that a partly covered last pixel is kept: 33.3 units at 1.5 need 50 pixels. The
// slack stops a product a hair over a whole number from adding an empty column or row.
void rasterSize(const ArtLeaf& leaf, float scale, int& w, int& h) {
    w = std::clamp(int(std::ceil(leaf.bounds.width * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE);
    h = std::clamp(int(std::ceil(leaf.bounds.height * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE);
}

SurfacePtr loadSized(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    // The loader leaves the stream open, so it is closed here on both outcomes. The stream reads
    // the string in place, which therefore has to live until this point.
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // One pixel format for all rasters: opaqueRect() reads the alpha from the top byte and
    // prepareBand() copies 4 bytes a pixel.
    if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The picture's root element sized w x h pixels showing the viewBox x, y, vw, vh (other attributes kept).
std::optional<std::string> withViewBox(const std::string& svg, int w, int h, float x, float y, float vw, float vh) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    // A root without content (closed by "/>") has nothing to cut; the caller then falls back to
    // fitting the whole picture.
    if (close == std::string::npos || svg[close - 1] == '/') return std::nullopt;
    std::string tag = "<svg";
    std::size_t i = open + 4;
    while (i < close) {
        while (i < close && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        const std::size_t nameStart = i;
        while (i < close && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        const std::string name = svg.substr(nameStart, i - nameStart);
        while (i < close && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= close || svg[i] != '=') break;
        ++i;
        while (i < close && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= close || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
        const std::size_t end = svg.find(svg[i], i + 1);
        // A '>' inside a quoted value makes `close` fall too early; the quote then ends beyond it
        // and the cut is given up rather than made in the wrong place.
        if (end == std::string::npos || end >= close) return std::nullopt;
        // The three attributes written anew below are left out, since an element may not carry the
        // same attribute twice.
        if (name != "width" && name != "height" && name != "viewBox") tag += " " + svg.substr(nameStart, end + 1 - nameStart);
        i = end + 1;
    }
    char box[160];
    // Nine significant digits are enough to carry a float through text unchanged, so neighbouring
    // bands meet at the same coordinates.
    std::snprintf(box, sizeof box, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\">", w, h, double(x), double(y),
                  double(vw), double(vh));
    return tag + box + svg.substr(close + 1);
}

}  // namespace

long LeafCache::pixelsAt(const ArtLeaf& leaf, float worldScale) {
    if (leaf.bounds.empty()) return 0;
    int w = 0, h = 0;
    rasterSize(leaf, exactScale(worldScale), w, h);
    return long(w) * h;
}

SurfacePtr LeafCache::rasterize(const ArtLeaf& leaf, float scale) {
    if (leaf.svg.empty() || leaf.bounds.empty()) return nullptr;
    int w = 0, h = 0;
    rasterSize(leaf, scale, w, h);
    // The expanded text is held in `dashed` for the whole method, because `svg` may refer to it.
    const std::optional<std::string> dashed = DashedStroke::expand(leaf.svg);
    const std::string& svg = dashed ? *dashed : leaf.svg;
    if (SurfacePtr s = rasterizeRows(svg, leaf, scale, 0, h)) return s;
    return loadSized(svg, w, h);  // a picture without a root to resize: fitted by the rasteriser
}

// Draws `rows` rows starting at raster row `row`. With bounds.y 10, scale 2, row 64 and 32 rows,
// the viewBox starts at y = 10 + 32 = 42 and is 16 units high. The caller expands dashes
// beforehand, so that bands do not repeat that work.
SurfacePtr LeafCache::rasterizeRows(const std::string& svg, const ArtLeaf& leaf, float scale, int row, int rows) {
    if (svg.empty() || leaf.bounds.empty() || rows <= 0 || scale <= 0) return nullptr;
    int w = 0, h = 0;
    rasterSize(leaf, scale, w, h);
    // The root sized in raster pixels over the part of the picture they show, so the rasteriser draws
    // at exactly `scale` into exactly w x rows (asked for the bounds' size, it fits them with its own
    // scale and rounding, a pixel or two off the leaf's device size). Each row's coverage comes from
    // that row alone, so a band's rows are the whole raster's.
    const Rect& b = leaf.bounds;
    const std::optional<std::string> cut =
        withViewBox(svg, w, rows, b.x, b.y + float(row) / scale, float(w) / scale, float(rows) / scale);
    if (!cut) return nullptr;
    return loadSized(*cut, w, rows);
}

// Does at most one band per call. True means there is nothing more to do, which includes a null
// leaf, an entry already there and a raster that failed; false means rows remain and the call must
// be repeated.
bool LeafCache::prepareBand(const std::shared_ptr<const ArtLeaf>& leaf, float worldScale, std::uint64_t frame, long bandPixels) {
    if (!leaf) return true;
    const float step = exactScale(worldScale);
    const std::uint64_t key = keyOf(leaf->id, quantOf(step));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = std::max(it->second.lastUse, frame);
        return true;
    }
    int w = 0, h = 0;
    rasterSize(*leaf, step, w, h);
    // A leaf with nothing to draw goes this way too: make() then installs an entry without a
    // texture, which ends the request.
    if (leaf->svg.empty() || leaf->bounds.empty() || long(w) * h <= bandPixels) {
        make(*leaf, step, frame);
        ++prepared_;
        return true;
    }
    Banded& b = banded_[key];
    // Starts afresh when no surface is held yet, or when the one held was begun for another leaf
    // object under the same key.
    if (!b.surface || b.leaf.lock() != leaf) {
        const std::optional<std::string> dashed = DashedStroke::expand(leaf->svg);
        b.svg = dashed ? *dashed : leaf->svg;
        if (frame > 0) roomFor(*leaf, step, frame);  // the whole surface is held while its bands are made
        b.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        b.leaf = leaf;
        b.nextRow = 0;
    }
    // At least one row, so each call moves on. With 192000 band pixels and a width of 1920, a call
    // makes 100 rows, and 1080 rows take 11 calls, the last making 80.
    const int rows = std::min(h - b.nextRow, int(std::max<long>(1, bandPixels / w)));
    SurfacePtr band = b.surface ? rasterizeRows(b.svg, *leaf, step, b.nextRow, rows) : nullptr;
    if (!band) {  // a picture that cannot be cut is made whole
        banded_.erase(key);
        make(*leaf, step, frame);
        ++prepared_;
        return true;
    }
    counted(long(w) * rows);
    SDL_Surface* full = b.surface.get();
    // Copied row by row because the two surfaces may have different pitches, and no further than
    // the band really reaches.
    const int copyRows = std::min(rows, band->h), copyBytes = std::min(w, band->w) * 4;
    for (int y = 0; y < copyRows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(full->pixels) + std::size_t(b.nextRow + y) * full->pitch,
                    static_cast<const std::uint8_t*>(band->pixels) + std::size_t(y) * band->pitch, std::size_t(copyBytes));
    b.nextRow += rows;
    if (b.nextRow < h) return false;
    // Taken out first: erasing the key destroys `b`, and install() needs the surface.
    SurfacePtr done = std::move(b.surface);
    banded_.erase(key);
    install(*leaf, step, std::move(done), frame);
    ++prepared_;
    return true;
}

LeafCache::Entry* LeafCache::make(const ArtLeaf& leaf, float step, std::uint64_t frame) {
    // Room is made before rasterising: the raster and its texture copy are both held for a moment
    // (two of 11 MB for the map's background at 1920 x 1080), on top of what stays.
    if (frame > 0 && !leaf.svg.empty() && !leaf.bounds.empty()) roomFor(leaf, step, frame);
    SurfacePtr s = rasterize(leaf, step);
    if (s) counted(long(s->w) * s->h);
    return install(leaf, step, std::move(s), frame);
}

LeafCache::Entry* LeafCache::install(const ArtLeaf& leaf, float step, SurfacePtr s, std::uint64_t frame) {
    const int q = quantOf(step);
    // The entry and its step are recorded even when the raster or texture fails. Later lookups
    // then find an entry without a texture, and the failing work and its log line are not repeated
    // every frame.
    Entry& e = entries_[keyOf(leaf.id, q)];
    steps_[leaf.id].push_back(q);
    e.scale = step;
    e.lastUse = frame;
    ++rasters_;
    if (!s) {
        Log::print("art: cannot rasterise a leaf (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    // Read now, while the pixels are at hand: the surface is released when this method ends.
    e.opaque = opaqueRect(s.get());
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!e.texture) {
        Log::print("art: cannot create a texture (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.width = s->w;
    e.height = s->h;
    // forget() subtracts the same product, so the two must change together. A 1920 x 1080 raster
    // counts 8294400 bytes.
    bytes_ += std::size_t(e.width) * e.height * 4;
    peakBytes_ = std::max(peakBytes_, bytes_);
    return &e;
}

// Answers at the exact scale, making the raster inside the call when it is missing, however large.
// The last key is tried before the map, since lastEntry_ points straight at its entry.
const LeafCache::Entry* LeafCache::get(const ArtLeaf& leaf, float worldScale, std::uint64_t frame) {
    if (const Entry* e = nullptr; repeat(leaf.id, worldScale, frame, e)) return e;
    float step = exactScale(worldScale);
    const std::uint64_t key = keyOf(leaf.id, quantOf(step));
    if (key == lastKey_ && lastEntry_) return remember(key, lastEntry_, leaf.id, worldScale, frame);
    auto it = entries_.find(key);
    if (it != entries_.end()) return remember(key, &it->second, leaf.id, worldScale, frame);
    return make(leaf, step, frame);
}

const LeafCache::Entry* LeafCache::getNearest(const std::shared_ptr<const ArtLeaf>& leaf, float worldScale,
                                              std::uint64_t frame) {
    if (const Entry* e = nullptr; repeat(leaf->id, worldScale, frame, e)) return e;
    float step = exactScale(worldScale);
    const int s8 = quantOf(step);
    const std::uint64_t key = keyOf(leaf->id, s8);
    if (key == lastKey_ && lastEntry_) return remember(key, lastEntry_, leaf->id, worldScale, frame);
    auto it = entries_.find(key);
    if (it != entries_.end()) return remember(key, &it->second, leaf->id, worldScale, frame);
    auto st = steps_.find(leaf->id);
    if (st == steps_.end() || st->second.empty()) {
        const long px = pixelsAt(*leaf, step);
        // A limit of 0 or less turns the small first raster off.
        if (firstSightPixels <= 0 || px <= firstSightPixels) return make(*leaf, step, frame);
        // Too large to make inside a frame: a small raster now, the exact one in bands after frames.
        const float small = exactScale(step * std::sqrt(float(firstSightPixels) / float(px)) * 0.97f);  // rounding stays under
        // Area goes with the square of the scale, hence the root: with a limit of 250000, a leaf
        // of 1000000 pixels at scale 2 is made at 2 * 0.5 * 0.97 = 0.97, about 235000 pixels. Its
        // step is recorded, so the next frames take the path below until the exact raster is
        // there.
        Entry* e = make(*leaf, small, frame);
        Want& w = wanted_[key];
        w.firstFrame = frame;
        w.scale = worldScale;
        w.leaf = leaf;
        w.step = step;
        w.lastFrame = frame;
        return e;
    }
    // The closest step it has, a larger one first when equally close (shrinking keeps detail).
    int best = st->second.front();
    for (int c : st->second)
        if (std::abs(c - s8) < std::abs(best - s8) || (std::abs(c - s8) == std::abs(best - s8) && c > best)) best = c;
    Want& w = wanted_[key];
    // The waiting time starts again when a frame passed without a request or the scale moved, so
    // refine() sees only an unbroken, steady wait. A new Want has no leaf yet and starts here as
    // well.
    if (w.lastFrame + 1 < frame || w.leaf.expired() || std::fabs(w.scale - worldScale) > 1e-4f) w.firstFrame = frame;
    w.scale = worldScale;
    w.leaf = leaf;
    w.step = step;
    w.lastFrame = frame;
    Entry& e = entries_[keyOf(leaf->id, best)];
    e.lastUse = frame;
    return e.texture ? &e : nullptr;
}

// Also true for an entry whose raster failed, as there is nothing left to prepare for it.
bool LeafCache::has(const ArtLeaf& leaf, float worldScale) const {
    return entries_.count(keyOf(leaf.id, quantOf(exactScale(worldScale)))) != 0;
}

// True means a raster was attempted in this call, false that an entry was already there;
// prepareBand() answers differently, with true for finished.
bool LeafCache::prepare(const ArtLeaf& leaf, float worldScale, std::uint64_t frame) {
    float step = exactScale(worldScale);
    auto it = entries_.find(keyOf(leaf.id, quantOf(step)));
    if (it != entries_.end()) {
        // The later of the two frames stays, so preparing with an older number does not make an
        // entry look idle.
        it->second.lastUse = std::max(it->second.lastUse, frame);
        return false;
    }
    make(leaf, step, frame);
    ++prepared_;
    return true;
}

// Works on at most `limit` leaves a call, and a single band counts as one. It must run with the
// frame number the drawing used: a request whose lastFrame is lower is dropped.
int LeafCache::refine(std::uint64_t frame, int settled, int limit) {
    int made = 0;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        Want& w = it->second;
        if (w.lastFrame < frame) {  // no longer asked for: the tween went on or ended elsewhere
            it = wanted_.erase(it);
            continue;
        }
        auto leaf = w.leaf.lock();
        // The first frame counts: with settled 3, a leaf first asked for in frame 10 is made in
        // frame 12.
        if (made < limit && leaf && frame - w.firstFrame + 1 >= std::uint64_t(settled)) {
            ++made;
            // The request stays in wanted_, and the next frame's getNearest() keeps its firstFrame
            // while the scale is steady, so the bands go on without a new wait.
            if (!prepareBand(leaf, w.step, frame, BAND_PIXELS)) {  // more bands to come
                ++it;
                continue;
            }
            it = wanted_.erase(it);
            continue;
        }
        ++it;
    }
    return made;
}

void LeafCache::forget(std::uint64_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    bytes_ -= std::size_t(it->second.width) * it->second.height * 4;
    // A key holds the leaf's id above QUANT_BITS and the quantised scale below; both are needed to
    // take the step out of steps_.
    const std::uint64_t id = key >> QUANT_BITS;
    if (auto st = steps_.find(id); st != steps_.end()) {
        std::erase(st->second, int(key & QUANT_MASK));
        if (st->second.empty()) steps_.erase(st);
    }
    // Cleared before the erase, or the shortcut in get() would follow a pointer to a destroyed
    // entry.
    if (&it->second == lastEntry_) lastEntry_ = nullptr;
    entries_.erase(it);
    ++evictions_;
}

void LeafCache::dropUnused(std::uint64_t frame) {
    // Keys are collected first, because forget() erases from the map this loop walks. Entries
    // without a texture go too, so a failed leaf gets another try.
    std::vector<std::uint64_t> idle;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame) idle.push_back(key);
    for (std::uint64_t key : idle) forget(key);
    wanted_.clear();
    banded_.clear();
    ++generation_;
}

void LeafCache::roomFor(const ArtLeaf& leaf, float step, std::uint64_t frame) {
    int w = 0, h = 0;
    rasterSize(leaf, step, w, h);
    const std::size_t size = std::size_t(w) * std::size_t(h) * 4;
    if (bytes_ + size > budgetBytes) makeRoom(size, budgetBytes, frame);  // just enough: what goes may still show
}

// Evicts the longest unused first until bytes_ plus `bytes` fits in `keep`: holding 60 MB, with 8
// MB to come and 64 MB to keep, it stops at 56 MB or less. Entries used in this frame stay, so the
// total may still end above `keep`.
void LeafCache::makeRoom(std::size_t bytes, std::size_t keep, std::uint64_t frame) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame && e.texture) byAge.push_back({e.lastUse, key});
    // With nothing to evict, generation_ is left alone.
    if (byAge.empty()) return;
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (bytes_ + bytes <= keep) break;
        forget(key);
    }
    ++generation_;
}

void LeafCache::trim(std::uint64_t frame) {
    if (bytes_ <= budgetBytes) return;
    // Goes down to three quarters of the budget, for example from over 64 MB to 48 MB, so that the
    // next few rasters do not each cause an eviction.
    makeRoom(0, budgetBytes / 4 * 3, frame);
}

}  // namespace rt
