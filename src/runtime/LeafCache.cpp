#include "runtime/LeafCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ArtTypes.h"
#include "runtime/DashedStroke.h"
#include "runtime/Log.h"

namespace rt {

namespace {
constexpr int MAX_TEXTURE_SIDE = 4096;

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

SDL_Rect LeafCache::opaqueRect(SDL_Surface* s) {
    if (!s || s->w < 8 || s->h < 8) return {0, 0, 0, 0};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto px = [s](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch)[x] >> 24;
    };
    int x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;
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
    // A rim a few pixels wide at most; anything wider is not a backdrop. Each step drops the edge with
    // the largest share of transparent pixels, so a transparent column does not cost a row.
    const int maxRim = std::max(8, std::min(s->w, s->h) / 16);
    bool found = false;
    for (int i = 0; i < 4 * maxRim && x1 - x0 > 4 && y1 - y0 > 4; ++i) {
        const int gaps[4] = {rowGaps(y0), rowGaps(y1 - 1), colGaps(x0), colGaps(x1 - 1)};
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
    if (found)
        for (int y = y0 + 1; y < y1 - 1 && found; ++y)
            for (int x = x0 + 1; x < x1 - 1; ++x)
                if (px(x, y) != 0xff) {
                    found = false;
                    break;
                }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return found ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

SDL_Point LeafCache::rasterSize(const ArtLeaf& leaf, float scale) {
    return {std::clamp(int(std::ceil(leaf.bounds.width * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE),
            std::clamp(int(std::ceil(leaf.bounds.height * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE)};
}

SurfacePtr LeafCache::rasterize(const ArtLeaf& leaf, float scale) {
    if (leaf.svg.empty() || leaf.bounds.empty()) return nullptr;
    const auto [w, h] = rasterSize(leaf, scale);
    const std::optional<std::string> dashed = DashedStroke::expand(leaf.svg);
    const std::string& svg = dashed ? *dashed : leaf.svg;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

LeafCache::Entry* LeafCache::make(const ArtLeaf& leaf, float step, std::uint64_t frame) {
    const int q = quantOf(step);
    Entry& e = entries_[keyOf(leaf.id, q)];
    steps_[leaf.id].push_back(q);
    e.scale = step;
    e.lastUse = frame;
    // Room is made before rasterising: the raster and its texture copy are both held for a moment
    // (two of 11 MB for the map's background at 1920 x 1080), on top of what stays.
    if (const SDL_Point px = rasterSize(leaf, step); frame > 0 && !leaf.svg.empty() && !leaf.bounds.empty()) {
        const std::size_t size = std::size_t(px.x) * std::size_t(px.y) * 4;
        if (bytes_ + size > budgetBytes) makeRoom(size, budgetBytes, frame);  // just enough: what goes may still show
    }
    SurfacePtr s = rasterize(leaf, step);
    ++rasters_;
    if (!s) {
        Log::print("art: cannot rasterise a leaf (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    e.opaque = opaqueRect(s.get());
    const std::size_t size = std::size_t(s->w) * s->h * 4;
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!e.texture) {
        Log::print("art: cannot create a texture (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.width = s->w;
    e.height = s->h;
    bytes_ += size;
    peakBytes_ = std::max(peakBytes_, bytes_);
    return &e;
}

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
    if (st == steps_.end() || st->second.empty()) return make(*leaf, step, frame);
    // The closest step it has, a larger one first when equally close (shrinking keeps detail).
    int best = st->second.front();
    for (int c : st->second)
        if (std::abs(c - s8) < std::abs(best - s8) || (std::abs(c - s8) == std::abs(best - s8) && c > best)) best = c;
    Want& w = wanted_[key];
    if (w.lastFrame + 1 < frame || w.leaf.expired() || std::fabs(w.scale - worldScale) > 1e-4f) w.firstFrame = frame;
    w.scale = worldScale;
    w.leaf = leaf;
    w.step = step;
    w.lastFrame = frame;
    Entry& e = entries_[keyOf(leaf->id, best)];
    e.lastUse = frame;
    return e.texture ? &e : nullptr;
}

bool LeafCache::has(const ArtLeaf& leaf, float worldScale) const {
    return entries_.count(keyOf(leaf.id, quantOf(exactScale(worldScale)))) != 0;
}

bool LeafCache::prepare(const ArtLeaf& leaf, float worldScale, std::uint64_t frame) {
    float step = exactScale(worldScale);
    auto it = entries_.find(keyOf(leaf.id, quantOf(step)));
    if (it != entries_.end()) {
        it->second.lastUse = std::max(it->second.lastUse, frame);
        return false;
    }
    make(leaf, step, frame);
    ++prepared_;
    return true;
}

int LeafCache::refine(std::uint64_t frame, int settled, int limit) {
    int made = 0;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        Want& w = it->second;
        if (w.lastFrame < frame) {  // no longer asked for: the tween went on or ended elsewhere
            it = wanted_.erase(it);
            continue;
        }
        auto leaf = w.leaf.lock();
        if (made < limit && leaf && frame - w.firstFrame + 1 >= std::uint64_t(settled)) {
            if (!entries_.count(it->first)) make(*leaf, w.step, frame);
            ++made;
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
    const std::uint64_t id = key >> QUANT_BITS;
    if (auto st = steps_.find(id); st != steps_.end()) {
        std::erase(st->second, int(key & QUANT_MASK));
        if (st->second.empty()) steps_.erase(st);
    }
    if (&it->second == lastEntry_) lastEntry_ = nullptr;
    entries_.erase(it);
    ++evictions_;
}

void LeafCache::dropUnused(std::uint64_t frame) {
    std::vector<std::uint64_t> idle;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame) idle.push_back(key);
    for (std::uint64_t key : idle) forget(key);
    wanted_.clear();
    ++generation_;
}

void LeafCache::makeRoom(std::size_t bytes, std::size_t keep, std::uint64_t frame) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame && e.texture) byAge.push_back({e.lastUse, key});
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
    makeRoom(0, budgetBytes / 4 * 3, frame);
}

}  // namespace rt
