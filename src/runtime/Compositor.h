#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/Geometry.h"
#include "runtime/LeafCache.h"
#include "runtime/Runtime.h"

namespace rt {

class Stage;
class DisplayObject;
class BitmapData;
class Shape;
class TextField;
class Bitmap;
class TextRenderer;

// Draws the display tree through SDL's renderer: leaves from the leaf cache with their world
// transforms and alpha (SDL_RenderCopy when unrotated and unmirrored, SDL_RenderCopyEx otherwise),
// masks as clip rectangles, shapes drawn from code, text and bitmaps. Headless it draws with the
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
    std::uint32_t clearColor = 0x000000;
    std::uint64_t drawCalls() const { return drawCalls_; }  // since creation, for benchmarks

private:
    Compositor(std::weak_ptr<Stage> stage, SDL_Renderer* renderer, SurfacePtr surface, bool ownsRenderer);
    void ensureSize();
    void drawNode(const DisplayObject& o, const Matrix& m, float alpha, const SDL_Rect* clip, bool applyClip = false);
    void trimCaches();
    void drawShape(const Shape& s, const Matrix& m, float alpha);
    void drawText(const TextField& t, const Matrix& m, float alpha);
    void drawBitmap(const Bitmap& b, const Matrix& m, float alpha);
    void blit(SDL_Texture* tex, const Rect& local, const Matrix& m, float alpha, bool smooth = true);

    std::weak_ptr<Stage> stage_;  // the runtime's; the compositor never keeps it alive
    SDL_Renderer* renderer_;
    SurfacePtr surface_;  // headless target
    bool ownsRenderer_;
    std::unique_ptr<LeafCache> leaves_;
    std::unique_ptr<TextRenderer> text_;
    struct CodeShape {
        TexturePtr texture;
        Rect bounds;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, CodeShape> codeShapes_;  // by drawing commands and scale
    struct ShapeMemo {  // a shape's last key, so an unchanged shape does not rebuild it every frame
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t version = 0;
        float scale = 0;
        std::string key;
    };
    std::unordered_map<const Shape*, ShapeMemo> shapeMemo_;
    struct BitmapTex {
        std::weak_ptr<BitmapData> data;
        std::uint64_t version = 0;
        TexturePtr texture;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const BitmapData*, BitmapTex> bitmaps_;
    std::uint64_t frame_ = 0;
    std::uint64_t drawCalls_ = 0;
};

}  // namespace rt
