#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Textures of drawn art leaves, rasterised at the exact device scale they are drawn at (quantised to
// 1/4096, so a still picture is a pixel-for-pixel copy at every screen size). While a scale moves, frames
// drawn one after another use the nearest raster the leaf already has, stretched, and the exact one is
// made once the scale has stayed (refine()).
class LeafCache {
public:
    explicit LeafCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    LeafCache(const LeafCache&) = delete;
    LeafCache& operator=(const LeafCache&) = delete;

    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;  // texture pixels
        float scale = 1;            // raster pixels per local pixel
        SDL_Rect opaque{0, 0, 0, 0};  // texture pixels all fully opaque (empty when none found)
        std::uint64_t lastUse = 0;  // the frame counter passed to get()
    };
    // The raster of the leaf's step, rasterised now when missing; nullptr when the leaf cannot be
    // rasterised (logged once).
    const Entry* get(const ArtLeaf& leaf, float worldScale, std::uint64_t frame = 0);
    // For frames drawn one after another: a missing step is drawn from the closest step the leaf
    // already has (stretched), and rasterised only once it has been asked for over several frames
    // (refine()); a leaf with no raster at all is rasterised now.
    const Entry* getNearest(const std::shared_ptr<const ArtLeaf>& leaf, float worldScale, std::uint64_t frame);
    // What get() and getNearest() give when asked again for the leaf found last at the same world scale
    // (a run of one sprite), without their call; false when it is not that leaf and scale.
    bool repeat(std::uint64_t leafId, float worldScale, std::uint64_t frame, const Entry*& out) {
        if (!lastEntry_ || leafId != lastLeaf_ || worldScale != lastScale_) return false;
        lastEntry_->lastUse = frame;
        out = lastEntry_->texture ? lastEntry_ : nullptr;
        return true;
    }
    // Rasterises the step for `worldScale` if it is missing (loading time); true when one was made.
    bool prepare(const ArtLeaf& leaf, float worldScale, std::uint64_t frame);
    // The same within a share of a frame: a raster of more than `bandPixels` is made in bands of rows,
    // one a call (each through the leaf's picture cut to the band), and is used once its last band is
    // in. True when the step is there.
    bool prepareBand(const std::shared_ptr<const ArtLeaf>& leaf, float worldScale, std::uint64_t frame, long bandPixels);
    static constexpr long BAND_PIXELS = 160 * 1024;  // about 5-10 ms of rasterising here
    // Raster pixels of the leaf at the world scale's exact step.
    static long pixelsAt(const ArtLeaf& leaf, float worldScale);
    // Frames drawn one after another: a leaf with no raster at all whose exact raster is larger than
    // this is drawn first from a small raster, stretched, while the exact one is made in bands.
    long firstSightPixels = 0;
    bool has(const ArtLeaf& leaf, float worldScale) const;
    // Rasterises at most `limit` steps asked for by getNearest() at one unchanged world scale in each
    // of the last `settled` frames up to `frame`: a tween that came to rest gets its exact raster.
    int refine(std::uint64_t frame, int settled = 6, int limit = 1);
    void clear() {
        entries_.clear();
        steps_.clear();
        wanted_.clear();
        banded_.clear();
        bytes_ = 0;
        lastEntry_ = nullptr;
    }
    std::size_t size() const { return entries_.size(); }
    std::uint64_t rasterCount() const { return rasters_; }    // every rasterisation (a banded one once)
    std::uint64_t rasterPixels() const { return rasterPixels_; }  // pixels rasterised, bands included
    long largestJob() const { return largestJob_; }  // pixels of the largest single rasterisation so far
    void resetLargestJob() { largestJob_ = 0; }
    std::uint64_t preparedCount() const { return prepared_; }  // of those, by prepare()
    std::uint64_t evictions() const { return evictions_; }     // textures dropped for the budget
    std::size_t textureBytes() const { return bytes_; }
    std::uint64_t generation() const { return generation_; }  // bumps whenever textures are dropped

    // Over the budget, the textures used longest ago go (never one used at `frame`), down to three
    // quarters of it: a session that visits every game keeps memory bounded, a screen shown again is
    // rasterised again. A raster made in frames drawn one after another (frame > 0) makes room the
    // same way first, so a new screen's art replaces the last one's as it is rasterised instead of
    // piling on top of it until the frame ends.
    void trim(std::uint64_t frame);
    // The most texture bytes held at once since the last call (the art's share of a memory peak).
    std::size_t takePeakBytes() {
        const std::size_t p = std::max(peakBytes_, bytes_);
        peakBytes_ = bytes_;
        return p;
    }
    // Every texture not used at `frame` goes.
    void dropUnused(std::uint64_t frame);
    // The art's share of the runtime's MemoryBudget, set after every frame it steps (this default elsewhere).
    std::size_t budgetBytes = std::size_t(40) << 20;

    // The raster scale for a world scale: the world scale itself, quantised (see keyOf).
    static float exactScale(float worldScale);
    // Coarse steps (1/8 up to 2, 1/4 up to 4, whole numbers above) for what is redrawn while it moves.
    static float scaleStep(float worldScale);
    static int quantOf(float scale);  // scale in 1/4096, what keys hold
    // ARGB8888 pixels of the leaf's bounds at the given scale; nullptr on failure.
    static SurfacePtr rasterize(const ArtLeaf& leaf, float scale);
    // Rows [row, row + rows) of that raster, through the picture with its viewBox cut to them; nullptr
    // when the picture has no root to cut.
    static SurfacePtr rasterizeRows(const std::string& svg, const ArtLeaf& leaf, float scale, int row, int rows);
    // A large rectangle of fully opaque pixels (art whose strokes overhang its fill leaves a transparent
    // rim): shrunk from the edges while they hold a transparent pixel; empty when it has holes.
    static SDL_Rect opaqueRect(SDL_Surface* argb);

private:
    static constexpr int QUANT_BITS = 20;  // scales up to 16 in 1/4096
    static constexpr std::uint64_t QUANT_MASK = (std::uint64_t(1) << QUANT_BITS) - 1;
    static std::uint64_t keyOf(std::uint64_t leafId, int q) { return (leafId << QUANT_BITS) | (std::uint64_t(q) & QUANT_MASK); }
    Entry* make(const ArtLeaf& leaf, float step, std::uint64_t frame);
    Entry* install(const ArtLeaf& leaf, float step, SurfacePtr s, std::uint64_t frame);
    void counted(long pixels) {
        rasterPixels_ += std::uint64_t(pixels);
        largestJob_ = std::max(largestJob_, pixels);
    }
    // A raster made in bands: the whole surface, filled a band at a time.
    struct Banded {
        std::weak_ptr<const ArtLeaf> leaf;
        SurfacePtr surface;
        std::string svg;  // the picture as rasterised (dashes expanded)
        int nextRow = 0;
    };
    std::unordered_map<std::uint64_t, Banded> banded_;
    void forget(std::uint64_t key);
    void makeRoom(std::size_t bytes, std::size_t keep, std::uint64_t frame);  // LRU down to `keep` with `bytes` added
    void roomFor(const ArtLeaf& leaf, float step, std::uint64_t frame);     // before rasterising it, over the budget
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;             // (leaf id, raster scale in 1/4096)
    // The last entry found: many sprites of one leaf in a row skip the hash (nodes stay put until erased),
    // and at the same world scale also the step's arithmetic.
    std::uint64_t lastKey_ = ~std::uint64_t(0);
    Entry* lastEntry_ = nullptr;
    std::uint64_t lastLeaf_ = ~std::uint64_t(0);
    float lastScale_ = -1;
    const Entry* remember(std::uint64_t key, Entry* e, std::uint64_t leafId, float worldScale, std::uint64_t frame) {
        lastKey_ = key;
        lastEntry_ = e;
        lastLeaf_ = leafId;
        lastScale_ = worldScale;
        e->lastUse = frame;
        return e->texture ? e : nullptr;
    }
    std::unordered_map<std::uint64_t, std::vector<int>> steps_;  // leaf id -> raster scales it has, in 1/4096
    struct Want {
        std::weak_ptr<const ArtLeaf> leaf;
        float step = 1;
        float scale = 0;  // the world scale asked for: settled once it stops changing
        std::uint64_t firstFrame = 0, lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Want> wanted_;
    std::uint64_t rasters_ = 0, prepared_ = 0, evictions_ = 0, generation_ = 0, rasterPixels_ = 0;
    long largestJob_ = 0;
    std::size_t bytes_ = 0, peakBytes_ = 0;
};

}  // namespace rt
