// Compositor: the draw pass over the display tree.
//   create / drawToBitmap   targets (offscreen surface, borrowed renderer, a bitmap's pixels)
//   drawNode                visibility, alpha, masks as clip rectangles, recursion
//   blit                    RenderCopy for axis-aligned draws, RenderCopyEx for rotated or mirrored
//   drawShape / drawBitmap  art leaves, shapes drawn from code, bitmaps
#include "runtime/Compositor.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "runtime/ArtTypes.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextRenderer.h"

namespace rt {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr std::uint64_t KEEP_FRAMES = 240;  // code shapes, texts and bitmaps unused this long are dropped

SurfacePtr makeSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
}

float worldScaleOf(const Matrix& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
}

bool intersect(const SDL_Rect* a, const SDL_Rect& b, SDL_Rect& out) {
    if (!a) { out = b; return b.w > 0 && b.h > 0; }
    return SDL_IntersectRect(a, &b, &out) == SDL_TRUE;
}
}  // namespace

std::unique_ptr<Compositor> Compositor::createFor(const std::shared_ptr<Stage>& stage) {
    if (!stage) return nullptr;
    SurfacePtr surface = makeSurface(stage->stageWidth(), stage->stageHeight());
    if (!surface) {
        Log::print(std::string("compositor: cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface.get());
    if (!r) {
        Log::print(std::string("compositor: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Compositor>(new Compositor(stage, r, std::move(surface), true));
}

std::unique_ptr<Compositor> Compositor::createOn(const std::shared_ptr<Stage>& stage, SDL_Renderer* renderer) {
    if (!renderer || !stage) return nullptr;
    return std::unique_ptr<Compositor>(new Compositor(stage, renderer, nullptr, false));
}

Compositor::Compositor(std::weak_ptr<Stage> stage, SDL_Renderer* renderer, SurfacePtr surface, bool ownsRenderer)
    : stage_(std::move(stage)), renderer_(renderer), surface_(std::move(surface)), ownsRenderer_(ownsRenderer),
      leaves_(std::make_unique<LeafCache>(renderer)), text_(std::make_unique<TextRenderer>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Compositor::~Compositor() {
    // Textures belong to the renderer: release them before it goes.
    codeShapes_.clear();
    shapeMemo_.clear();
    bitmaps_.clear();
    text_.reset();
    leaves_.reset();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
}

namespace {
// The drawer behind drawToBitmap: one software renderer on a surface at least as large as the largest
// bitmap drawn so far, kept for the process, so its leaf, text and shape rasters serve later draws (the
// map samples its range art again after every game; the share screenshot draws the same screen).
struct BitmapDrawer {
    SurfacePtr surface;
    std::unique_ptr<Compositor> compositor;
};
BitmapDrawer& bitmapDrawer() {
    static BitmapDrawer d;
    return d;
}
}  // namespace

std::uint64_t Compositor::bitmapDrawRasters() {
    auto& d = bitmapDrawer();
    return d.compositor ? d.compositor->leaves().rasterCount() : 0;
}

bool Compositor::drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix) {
    const int w = target.width(), h = target.height();
    if (w <= 0 || h <= 0 || int(target.pixels().size()) < w * h) return false;
    BitmapDrawer& d = bitmapDrawer();
    if (!d.surface || d.surface->w < w || d.surface->h < h) {
        int sw = std::max(w, d.surface ? d.surface->w : 0), sh = std::max(h, d.surface ? d.surface->h : 0);
        d.compositor.reset();  // its textures go with the renderer they belong to
        d.surface = makeSurface(sw, sh);
        SDL_Renderer* r = d.surface ? SDL_CreateSoftwareRenderer(d.surface.get()) : nullptr;
        if (!r) {
            Log::print(std::string("drawToBitmap: no software renderer: ") + SDL_GetError());
            d.surface.reset();
            return false;
        }
        d.compositor.reset(new Compositor({}, r, nullptr, true));
    }
    // The bitmap's pixels go into the drawer's top-left corner, are drawn over there (clipped to the
    // bitmap), and come back: 0xAARRGGBB words are SDL's ARGB8888.
    SDL_Surface* s = d.surface.get();
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) std::memcpy(px + std::size_t(y) * s->pitch, target.pixels().data() + std::size_t(y) * w, std::size_t(w) * 4);
    Compositor& c = *d.compositor;
    SDL_Rect region{0, 0, w, h};
    c.drawNode(source, matrix, 1, &region, true);
    SDL_RenderSetClipRect(c.renderer_, nullptr);
    SDL_RenderFlush(c.renderer_);
    for (int y = 0; y < h; ++y) std::memcpy(target.pixels().data() + std::size_t(y) * w, px + std::size_t(y) * s->pitch, std::size_t(w) * 4);
    if (++c.frame_ % 60 == 0) c.trimCaches();
    target.touch();
    return true;
}

void Compositor::ensureSize() {
    auto st = stage_.lock();
    if (!surface_ || !st) return;
    int w = st->stageWidth(), h = st->stageHeight();
    if (surface_->w == w && surface_->h == h) return;
    SurfacePtr s = makeSurface(w, h);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s.get()) : nullptr;
    if (!r) {
        Log::print(std::string("compositor: cannot resize: ") + SDL_GetError());
        return;
    }
    codeShapes_.clear();
    bitmaps_.clear();
    text_ = std::make_unique<TextRenderer>(r);
    leaves_ = std::make_unique<LeafCache>(r);
    SDL_DestroyRenderer(renderer_);
    renderer_ = r;
    surface_ = std::move(s);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Compositor::render() {
    auto stage = stage_.lock();
    if (!stage) return;
    ensureSize();
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, (clearColor >> 16) & 255, (clearColor >> 8) & 255, clearColor & 255, 255);
    SDL_RenderClear(renderer_);
    drawNode(*stage, stage->localMatrix(), 1, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    if (frame_ % 60 == 0) trimCaches();
}

void Compositor::trimCaches() {
    leaves_->trim(frame_);
    text_->trim(frame_ > KEEP_FRAMES ? frame_ - KEEP_FRAMES : 0);
    for (auto it = codeShapes_.begin(); it != codeShapes_.end();)
        it = it->second.lastUse + KEEP_FRAMES < frame_ ? codeShapes_.erase(it) : std::next(it);
    for (auto it = shapeMemo_.begin(); it != shapeMemo_.end();)
        it = it->second.owner.expired() ? shapeMemo_.erase(it) : std::next(it);
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
        it = (it->second.data.expired() || it->second.lastUse + KEEP_FRAMES < frame_) ? bitmaps_.erase(it) : std::next(it);
}

void Compositor::drawSubtree(const DisplayObject& o, const Matrix& matrix, float alpha) {
    ++frame_;
    drawNode(o, matrix, alpha, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Compositor::drawNode(const DisplayObject& o, const Matrix& m, float alpha, const SDL_Rect* clip, bool applyClip) {
    if (applyClip) SDL_RenderSetClipRect(renderer_, clip);
    if (!o.visible) return;
    float a = alpha * o.alpha;
    if (a <= 0.f) return;  // still hit-testable, but nothing to see
    const SDL_Rect* outer = clip;
    SDL_Rect clipRect;
    if (o.maskRect) {
        Rect dev = m.transformRect(*o.maskRect);
        SDL_Rect mr{int(std::floor(dev.x)), int(std::floor(dev.y)), 0, 0};
        mr.w = int(std::ceil(dev.right())) - mr.x;
        mr.h = int(std::ceil(dev.bottom())) - mr.y;
        if (!intersect(clip, mr, clipRect)) return;
        SDL_RenderSetClipRect(renderer_, &clipRect);
        clip = &clipRect;
    }
    if (auto* c = dynamic_cast<const Container*>(&o)) {
        for (const auto& child : c->children())
            if (child) drawNode(*child, m * child->localMatrix(), a, clip);
    } else if (auto* s = dynamic_cast<const Shape*>(&o)) {
        drawShape(*s, m, a);
    } else if (auto* t = dynamic_cast<const TextField*>(&o)) {
        drawText(*t, m, a);
    } else if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
        drawBitmap(*b, m, a);
    }
    if (o.maskRect) SDL_RenderSetClipRect(renderer_, outer);
}

void Compositor::blit(SDL_Texture* tex, const Rect& local, const Matrix& m, float alpha, bool smooth) {
    Uint8 a8 = Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    if (a8 == 0) return;
    SDL_SetTextureAlphaMod(tex, a8);
    ++drawCalls_;
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    // Scaled between raster steps, art is filtered; the software renderer's smooth rotation costs about
    // five times the plain one, so rotated draws stay unfiltered.
    SDL_SetTextureScaleMode(tex, smooth && axisAligned ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (axisAligned) {
        float x0 = m.a * local.x + m.tx, x1 = m.a * local.right() + m.tx;
        float y0 = m.d * local.y + m.ty, y1 = m.d * local.bottom() + m.ty;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0) { std::swap(x0, x1); flip |= SDL_FLIP_HORIZONTAL; }
        if (y1 < y0) { std::swap(y0, y1); flip |= SDL_FLIP_VERTICAL; }
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // Rotation (and mirroring) about the texture's centre; skew is not drawn.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.a * m.d - m.b * m.c;
    float sy = sx > 0 ? det / sx : 0;
    double angle = std::atan2(m.b, m.a) * 180.0 / PI;
    Point c = m.apply({local.x + local.width / 2, local.y + local.height / 2});
    float w = local.width * sx, h = local.height * std::fabs(sy);
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

namespace {
std::string hex6(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffff);
    return buf;
}
}  // namespace

void Compositor::drawShape(const Shape& s, const Matrix& m, float alpha) {
    if (const auto& leaf = s.leaf()) {
        if (const LeafCache::Entry* e = leaves_->get(*leaf, worldScaleOf(m), frame_)) blit(e->texture.get(), leaf->bounds, m, alpha);
    }
    const auto& cmds = s.commands();
    if (cmds.empty()) return;
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    bool allRects = std::all_of(cmds.begin(), cmds.end(), [](const Shape::Command& c) { return c.kind == Shape::Command::Rect; });
    if (axisAligned && allRects) {
        // Plain rectangles (dim layers, bars) are filled directly: no texture of the screen's size.
        for (const auto& c : cmds) {
            float x0 = m.a * c.x + m.tx, x1 = m.a * (c.x + c.w) + m.tx;
            float y0 = m.d * c.y + m.ty, y1 = m.d * (c.y + c.h) + m.ty;
            SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
            float a = std::clamp(alpha * c.alpha, 0.f, 1.f);
            SDL_SetRenderDrawColor(renderer_, (c.rgb >> 16) & 255, (c.rgb >> 8) & 255, c.rgb & 255, Uint8(a * 255 + 0.5f));
            SDL_RenderFillRectF(renderer_, &r);
            ++drawCalls_;
        }
        return;
    }
    // Anything else is rasterised like drawn art, from an SVG of the commands, and cached by content.
    Rect b = s.localBounds();
    if (b.empty()) return;
    float scale = LeafCache::scaleStep(worldScaleOf(m));
    float x0 = std::floor(b.x), y0 = std::floor(b.y), w = std::ceil(b.right()) - x0, h = std::ceil(b.bottom()) - y0;
    ShapeMemo& memo = shapeMemo_[&s];
    if (memo.owner.lock().get() != &s || memo.version != s.version() || memo.scale != scale) {
        std::ostringstream svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"" << x0 << " "
            << y0 << " " << w << " " << h << "\">";
        for (const auto& c : cmds) {
            std::string paint = " fill=\"" + hex6(c.rgb) + "\" fill-opacity=\"" + std::to_string(c.alpha) + "\"/>";
            switch (c.kind) {
            case Shape::Command::Rect:
                svg << "<rect x=\"" << c.x << "\" y=\"" << c.y << "\" width=\"" << c.w << "\" height=\"" << c.h << "\"" << paint;
                break;
            case Shape::Command::RoundRect:
                svg << "<rect x=\"" << c.x << "\" y=\"" << c.y << "\" width=\"" << c.w << "\" height=\"" << c.h << "\" rx=\"" << c.r
                    << "\" ry=\"" << c.r << "\"" << paint;
                break;
            case Shape::Command::Circle:
                svg << "<circle cx=\"" << c.x << "\" cy=\"" << c.y << "\" r=\"" << c.r << "\"" << paint;
                break;
            }
        }
        svg << "</svg>";
        memo.owner = s.weak_from_this();
        memo.version = s.version();
        memo.scale = scale;
        memo.key = svg.str() + "@" + std::to_string(scale);
    }
    const std::string& key = memo.key;
    auto it = codeShapes_.find(key);
    if (it == codeShapes_.end()) {
        ArtLeaf tmp;
        tmp.svg = key.substr(0, key.rfind('@'));
        tmp.bounds = {x0, y0, w, h};
        CodeShape cs;
        cs.bounds = tmp.bounds;
        if (SurfacePtr surf = LeafCache::rasterize(tmp, scale)) {
            cs.texture.reset(SDL_CreateTextureFromSurface(renderer_, surf.get()));
            if (cs.texture) SDL_SetTextureBlendMode(cs.texture.get(), SDL_BLENDMODE_BLEND);
        }
        it = codeShapes_.emplace(key, std::move(cs)).first;
    }
    it->second.lastUse = frame_;
    if (it->second.texture) blit(it->second.texture.get(), it->second.bounds, m, alpha);
}

void Compositor::drawText(const TextField& t, const Matrix& m, float alpha) {
    if (const TextRenderer::Entry* e = text_->get(t, worldScaleOf(m), frame_)) blit(e->texture.get(), e->local, m, alpha);
    // The focused input field shows a caret after its text (steady: screenshots stay deterministic).
    if (t.type != TextField::Type::Input) return;
    Stage* st = t.stage();
    if (!st || st->focus().get() != &t) return;
    const auto& lines = t.lines();
    float h = t.format().size * 1.2f;
    float cx = 4, cy = (t.fieldHeight - h) / 2;
    if (!lines.empty()) {
        cx = lines.back().x + lines.back().width + 1;
        cy = lines.back().y;
    } else if (t.format().align == TextField::Align::Center) {
        cx = t.fieldWidth / 2;
    } else if (t.format().align == TextField::Align::Right) {
        cx = t.fieldWidth - 4;
    }
    Shape caret;
    caret.fillRect(std::min(cx, t.fieldWidth - 2), std::max(0.f, cy), 2, std::min(h, t.fieldHeight), t.format().color);
    drawShape(caret, m, alpha);
}

void Compositor::drawBitmap(const Bitmap& b, const Matrix& m, float alpha) {
    const auto& data = b.bitmapData;
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    BitmapTex& bt = bitmaps_[data.get()];
    if (bt.data.lock() != data || bt.version != data->version() || !bt.texture) {
        if (bt.data.lock() != data || !bt.texture) {
            bt.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, data->width(),
                                               data->height()));
            if (!bt.texture) return;
            SDL_SetTextureBlendMode(bt.texture.get(), SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(bt.texture.get(), nullptr, data->pixels().data(), data->width() * 4);
        bt.data = data;
        bt.version = data->version();
    }
    bt.lastUse = frame_;
    blit(bt.texture.get(), {0, 0, float(data->width()), float(data->height())}, m, alpha, b.smoothing);
}

bool Compositor::readPixels(BitmapData& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out = BitmapData(w, h, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels().data(), w * 4) == 0;
}

bool Compositor::screenshot(const std::string& pngPath) {
    render();
    BitmapData px;
    if (!readPixels(px)) {
        Log::print("screenshot: cannot read the pixels: " + std::string(SDL_GetError()));
        return false;
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(px.pixels().data(), px.width(), px.height(), 32, px.width() * 4,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!s || IMG_SavePNG(s.get(), pngPath.c_str()) != 0) {
        Log::print("screenshot: cannot write " + pngPath + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace rt
