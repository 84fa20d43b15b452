#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace rt {

struct ArtLeaf;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Textures of drawn art leaves, rasterised once per scale step. A leaf drawn at world scale s uses the
// raster of the smallest step >= s (steps of 1/8 up to 2, 1/4 up to 4, then whole numbers), so a
// scale tween rasterises a few times at most, and the common scale 1 is pixel exact.
class LeafCache {
public:
    explicit LeafCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    LeafCache(const LeafCache&) = delete;
    LeafCache& operator=(const LeafCache&) = delete;

    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;  // texture pixels
        float scale = 1;            // raster pixels per local pixel
        std::uint64_t lastUse = 0;  // the frame counter passed to get()
    };
    // nullptr when the leaf cannot be rasterised (logged once).
    const Entry* get(const ArtLeaf& leaf, float worldScale, std::uint64_t frame = 0);
    void clear() {
        entries_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return entries_.size(); }
    std::uint64_t rasterCount() const { return rasters_; }
    std::size_t textureBytes() const { return bytes_; }

    // Over the budget, the textures used longest ago go (never one used at `frame`), down to three
    // quarters of it: a session that visits every game keeps memory bounded, a screen shown again is
    // rasterised again.
    void trim(std::uint64_t frame);
    std::size_t budgetBytes = std::size_t(192) << 20;

    static float scaleStep(float worldScale);
    // ARGB8888 pixels of the leaf's bounds at the given scale; nullptr on failure.
    static SurfacePtr rasterize(const ArtLeaf& leaf, float scale);

private:
    SDL_Renderer* renderer_;
    std::map<std::pair<std::uint64_t, int>, Entry> entries_;  // (leaf id, scale step in 1/8)
    std::uint64_t rasters_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace rt
