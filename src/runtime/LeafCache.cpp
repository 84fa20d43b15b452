#include "runtime/LeafCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/ArtTypes.h"
#include "runtime/Log.h"

namespace rt {

namespace {
constexpr int MAX_TEXTURE_SIDE = 4096;
}

float LeafCache::scaleStep(float s) {
    s = std::fabs(s);
    if (s <= 1.f / 8) return 1.f / 8;
    if (s <= 2) return std::ceil(s * 8 - 1e-3f) / 8;
    if (s <= 4) return std::ceil(s * 4 - 1e-3f) / 4;
    return std::min(16.f, std::ceil(s - 1e-3f));
}

SurfacePtr LeafCache::rasterize(const ArtLeaf& leaf, float scale) {
    if (leaf.svg.empty() || leaf.bounds.empty()) return nullptr;
    int w = std::clamp(int(std::ceil(leaf.bounds.width * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE);
    int h = std::clamp(int(std::ceil(leaf.bounds.height * scale - 1e-3f)), 1, MAX_TEXTURE_SIDE);
    SDL_RWops* rw = SDL_RWFromConstMem(leaf.svg.data(), int(leaf.svg.size()));
    if (!rw) return nullptr;
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

const LeafCache::Entry* LeafCache::get(const ArtLeaf& leaf, float worldScale, std::uint64_t frame) {
    float step = scaleStep(worldScale);
    auto key = std::make_pair(leaf.id, int(std::lround(step * 8)));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUse = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    Entry& e = entries_[key];
    e.scale = step;
    e.lastUse = frame;
    SurfacePtr s = rasterize(leaf, step);
    ++rasters_;
    if (!s) {
        Log::print("art: cannot rasterise a leaf (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!e.texture) {
        Log::print("art: cannot create a texture (" + std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.width = s->w;
    e.height = s->h;
    bytes_ += std::size_t(e.width) * e.height * 4;
    return &e;
}

void LeafCache::trim(std::uint64_t frame) {
    if (bytes_ <= budgetBytes) return;
    std::vector<std::pair<std::uint64_t, std::pair<std::uint64_t, int>>> byAge;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame) byAge.push_back({e.lastUse, key});
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (bytes_ <= budgetBytes / 4 * 3) break;
        auto it = entries_.find(key);
        bytes_ -= std::size_t(it->second.width) * it->second.height * 4;
        entries_.erase(it);
    }
}

}  // namespace rt
