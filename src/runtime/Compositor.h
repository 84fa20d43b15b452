#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/LeafCache.h"
#include "runtime/ShapeMesh.h"
#include "runtime/Runtime.h"

namespace rt {

class Stage;
class DisplayObject;
class BitmapData;
class Shape;
class TextField;
class Bitmap;
class TextRenderer;
class Container;
struct SymbolDef;

// Draws the display tree through SDL's renderer: leaves from the leaf cache with their world
// transforms and alpha (SDL_RenderCopy when unrotated and unmirrored, SDL_RenderCopyEx otherwise),
// masks as clip rectangles, shapes drawn from code (fills, small rasters of their own parameters,
// triangles), text and bitmaps. Headless it draws with the
// software renderer into a surface the size of the stage.
class Compositor {
public:
    // Software renderer on an offscreen surface of the stage's size; nullptr (logged) on failure.
    static std::unique_ptr<Compositor> create(Runtime& rt) { return createFor(rt.stagePtr()); }
    // Draws with a renderer someone else owns (the window's); it must outlive the compositor.
    static std::unique_ptr<Compositor> createOn(Runtime& rt, SDL_Renderer* renderer) { return createOn(rt.stagePtr(), renderer); }
    static std::unique_ptr<Compositor> createFor(const std::shared_ptr<Stage>& stage);
    static std::unique_ptr<Compositor> createOn(const std::shared_ptr<Stage>& stage, SDL_Renderer* renderer);
    // Draws `source` with `matrix` in place of its own transform over the bitmap's pixels.
    // Rasters are kept between calls (one shared offscreen drawer for the process).
    static bool drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix);
    static std::uint64_t bitmapDrawRasters();  // leaf rasters the shared drawer has made

    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    void render();  // clears to the clear colour and draws the stage
    // Draws a subtree with `matrix` as its world transform (its own transform is not applied).
    void drawSubtree(const DisplayObject& o, const Matrix& matrix, float alpha = 1);
    bool readPixels(BitmapData& out);             // what was drawn last, as 0xAARRGGBB
    bool screenshot(const std::string& pngPath);  // renders the stage and writes a PNG

    SDL_Renderer* renderer() const { return renderer_; }
    LeafCache& leaves() { return *leaves_; }
    const LeafCache& leaves() const { return *leaves_; }
    std::uint32_t clearColor = 0x000000;
    std::uint64_t drawCalls() const { return totals_.drawCalls; }  // since creation, for benchmarks

    // Each can be turned off, to compare pictures and costs with and without it.
    bool occlusion = true;  // skip what an opaque draw above it hides, within one draw target
    bool snapping = true;   // a draw within one device pixel of its raster's size copies it unscaled
    bool splitOpaque = true;  // a large opaque pixel-for-pixel copy: its opaque part copied unblended
    bool prepareOnAttach = true;  // rasterise art when it is put on the stage, at the scales it will use
    // Set when frames are drawn one after another (a window, --draw-every-frame): a leaf whose scale
    // step has no raster yet is drawn from its closest raster, stretched, and rasterised once the scale
    // has stayed a few frames; single draws (screenshots, tests) rasterise every missing step exactly.
    bool continuous = false;

    // Counts of the last frame drawn, and since creation.
    struct Stats {
        std::uint64_t frames = 0;
        std::uint64_t drawCalls = 0;  // copies and fills that reached SDL
        std::uint64_t pixels = 0;     // device pixels they cover (clipped)
        std::uint64_t rasters = 0;      // leaves and code shapes rasterised inside the frame
        std::uint64_t textRasters = 0;  // texts rendered inside the frame (a changed score, a new word)
        std::uint64_t occluded = 0;   // draws skipped because an opaque draw above hides them
        std::uint64_t culled = 0;     // draws outside the target or their mask
        std::uint64_t refined = 0;    // exact rasters made after a frame for scales that settled
        // Leaf pixels rasterised since the frame before ended (art put on the stage between the two,
        // inside the frame, and prepared after it), and the largest single rasterisation among them.
        std::uint64_t rasterPixels = 0;
        std::uint64_t largestRaster = 0;
    };
    const Stats& lastFrame() const { return last_; }
    const Stats& totals() const { return totals_; }
    // Rasterises the art of a subtree (every frame of its clips) at the scales its world transform and
    // its declarations give; the stage's attach hook calls it for each subtree put on the stage.
    void prepare(const DisplayObject& subtree);
    // Queues the art of a subtree that is not on the stage yet, as it will be drawn under `parentWorld`
    // (a screen about to open): rasterised after frames within their share, as art put on the stage
    // is. Only for frames drawn one after another; single draws rasterise when they draw.
    void prepareAhead(const DisplayObject& subtree, const Matrix& parentWorld);
    // Frames drawn one after another defer that work: it is done after each frame within a share of
    // the frame's time, the art a subtree shows now first. True while some of that is still queued.
    bool preparing() const { return !pendingShown_.empty() || !pendingLater_.empty(); }
    static constexpr double PREPARE_BUDGET_MS = 14;  // of a 41.7 ms frame
    static constexpr double SYNC_BUDGET_MS = 8;      // made at once between two frames
    // Wall-clock shares of a frame; a test whose outcome must not hang on the machine's speed (a
    // sanitizer build, a loaded core) raises them, so the same work lands in the same frames.
    double prepareBudgetMs = PREPARE_BUDGET_MS;
    double syncBudgetMs = SYNC_BUDGET_MS;
    bool prepareSome(double budgetMs);  // true once nothing is queued
    std::size_t rasterBytes() const;  // leaf, text, code-shape and bitmap textures held
    struct RasterUse {
        std::size_t art = 0, text = 0, shapes = 0, bitmaps = 0;
    };
    RasterUse rasterUse() const;  // rasterBytes() by kind
    // A screen full of art was left (a game ended): after the next frame, every raster that frame did
    // not use goes, with the drawer's behind drawToBitmap and the idle font faces, and freed memory is
    // given back to the system. Without frames (nothing draws), at once.
    void releaseIdleAfterNextFrame() { releaseIdle_ = true; }
    void releaseIdle();
    static std::size_t bitmapDrawerBytes();
    // The drawer's rasters its last draw did not use, idle font faces, freed heap back to the system.
    static void releaseIdleShared();

    // One frame: the tree is flattened into draw items (culled, rasters fetched), covered items are
    // marked, and the rest goes to SDL in order.
    struct DrawItem {  // laid out without padding: a sprite-heavy frame writes thousands
        SDL_Texture* texture = nullptr;
        double angle = 0;
        SDL_FRect dst{};
        SDL_Rect area{};   // device pixels it may touch, clipped
        SDL_Rect inner{};  // device pixels it surely paints, clipped (covers only)
        std::uint32_t first = 0, count = 0;  // Geometry: its triangles' vertices in vertices(); a cut Copy: the cut's edges
        std::uint32_t rgb = 0;
        int clip = -1;  // index into clips_, -1 for none
        enum Op : std::uint8_t { Copy, CopyEx, Fill, Geometry } op = Copy;
        std::uint8_t alpha = 255;
        std::uint8_t flip = SDL_FLIP_NONE;  // SDL_RendererFlip bits
        bool smooth = true;
        bool cover = false;  // opaque over `inner`
        bool exact = false;  // a pixel-for-pixel unflipped copy: `inner` may be copied without blending
        bool skip = false;
        // An exact copy mostly hidden by a cover above: only what lies around the hidden rectangle is
        // drawn (its corners packed as x | y << 16 in first and count).
        bool cut = false;
    };
    // Every SDL call a frame makes, as made, when `recording` points at a list (benches replay them
    // through a bare loop to measure what the compositor adds over the calls themselves).
    struct SdlCall {
        enum Kind : std::uint8_t { Clear, SetClip, Fill, Geometry, Copy, CopyEx, CopyPart } kind = Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect clip{}, src{}, dstI{};  // CopyPart: integer source and destination
        SDL_FRect dst{};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::uint8_t alpha = 255, flip = SDL_FLIP_NONE;
        bool smooth = true;
        double angle = 0;
        std::uint32_t rgb = 0, first = 0, count = 0;
    };
    std::vector<SdlCall>* recording = nullptr;

    // The last frame's list (skipped items flagged), and its clip rectangles, for replaying in benches.
    const std::vector<DrawItem>& drawList() const { return items_; }
    const SDL_Rect& clipOf(const DrawItem& it) const { return clipRect(it.clip); }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }

private:
    Compositor(std::weak_ptr<Stage> stage, SDL_Renderer* renderer, SurfacePtr surface, bool ownsRenderer);
    void ensureSize();
    void hookStage();
    void copySplit(const DrawItem& it);
    void copyRegion(const DrawItem& it, const SDL_Rect& region, bool opaqueUnblended);

    void beginFrame(const SDL_Rect& target);
    void endFrame();
    void collect(const DisplayObject& o, const Matrix& m, float alpha, int clip);
    void occlude();
    void flush();
    int pushClip(const SDL_Rect& r);
    const SDL_Rect& clipRect(int clip) const { return clip < 0 ? target_ : clips_[std::size_t(clip)]; }
    bool visibleArea(const Rect& device, int clip, SDL_Rect& out) const;
    bool overlapsClip(const Rect& device, int clip) const;  // visibleArea's test without the rectangle
    void addCopy(SDL_Texture* tex, int tw, int th, const Rect& local, const Matrix& m, float alpha, int clip, bool smooth,
                 const SDL_Rect* opaque = nullptr);
    void addAligned(SDL_Texture* tex, int tw, int th, float x0, float x1, float y0, float y1, Uint8 a8, int clip, bool smooth,
                    const SDL_Rect* opaque);
    void addFill(const SDL_FRect& r, std::uint32_t rgb, float alpha, int clip);
    static constexpr long SPLIT_MIN_PIXELS = 256 * 256;  // the least opaque area copied without blending
    long coverMinPixels() const { return long(target_.w) * target_.h / 16; }  // the least cover occlusion keeps
    long minUsefulCover() const { return std::min(coverMinPixels(), SPLIT_MIN_PIXELS); }

    void trimCaches();
    bool releaseIdle_ = false;
    bool clearPending_ = false;  // render() clears the target first, unless a cover paints all of it
    void collectShape(const Shape& s, const Matrix& m, float alpha, int clip);
    void collectText(const TextField& t, const Matrix& m, float alpha, int clip);
    void collectBitmap(const Bitmap& b, const Matrix& m, float alpha, int clip);
    void prepareNode(const DisplayObject& o, float scale, int depth);
    void prepareSymbol(const SymbolDef& s, float scale, int depth);
    void want(const std::shared_ptr<const ArtLeaf>& leaf, float scale, bool shown);
    struct Pending {
        std::weak_ptr<const ArtLeaf> leaf;
        float scale = 1;
    };
    std::deque<Pending> pendingShown_, pendingLater_;
    std::unordered_set<std::uint64_t> liveLeaves_;  // leaves on show in the subtree being prepared
    std::uint64_t pixelsAtFrameEnd_ = 0;
    bool deferPrepare_ = false;  // set once frames are drawn one after another
    double syncSpentMs_ = 0;

    std::weak_ptr<Stage> stage_;  // the runtime's; the compositor never keeps it alive
    SDL_Renderer* renderer_;
    SurfacePtr surface_;  // headless target
    bool ownsRenderer_;
    std::unique_ptr<LeafCache> leaves_;
    std::unique_ptr<TextRenderer> text_;
    // Filled circles and round rectangles, rasterised from their own parameters (anti-aliased, no SVG)
    // and shared by every shape of the same size, corner and colour at a scale step.
    struct CodeShapeKey {
        std::uint8_t kind;
        std::int32_t w, h, r;  // device quarter pixels at the step
        std::uint32_t rgb;
        bool operator==(const CodeShapeKey& o) const { return kind == o.kind && w == o.w && h == o.h && r == o.r && rgb == o.rgb; }
    };
    struct CodeShapeHash {
        std::size_t operator()(const CodeShapeKey& k) const {
            std::uint64_t v = (std::uint64_t(std::uint32_t(k.w)) << 32 | std::uint32_t(k.h)) * 0x9e3779b97f4a7c15ull;
            v ^= (std::uint64_t(std::uint32_t(k.r)) << 33 | std::uint64_t(k.rgb) << 3 | k.kind) + (v >> 29);
            return std::size_t(v * 0xbf58476d1ce4e5b9ull);
        }
    };
    struct CodeShape {
        TexturePtr texture;
        int width = 0, height = 0;
        SDL_Rect opaque{};
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<CodeShapeKey, CodeShape, CodeShapeHash> codeShapes_;
    const CodeShape* codeShape(const CodeShapeKey& key, float w, float h, float r);
    std::vector<SDL_Vertex> vertices_;  // this frame's geometry
    ShapeMesh mesh_{vertices_};
    struct BitmapTex {
        std::weak_ptr<BitmapData> data;
        std::uint64_t version = 0;
        TexturePtr texture;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const BitmapData*, BitmapTex> bitmaps_;
    std::uint64_t frame_ = 0;

    std::vector<DrawItem> items_;
    std::vector<SDL_Rect> clips_;
    SDL_Rect target_{};
    bool exact_ = true;  // this frame rasterises missing steps exactly
    Stats last_, totals_;
    std::uint64_t frameRasters_ = 0, frameTexts_ = 0;  // code shapes and texts rasterised while collecting
    std::unordered_set<std::uint64_t> preparedSymbols_;  // (symbol, scale step) done since the last eviction
    std::uint64_t preparedGeneration_ = 0;
};

}  // namespace rt
