// Compositor: the draw pass over the display tree.
//   create / drawToBitmap   targets (offscreen surface, borrowed renderer, a bitmap's pixels)
//   collect                 visibility, alpha, masks as clip rectangles, culling, into the draw list
//   addCopy / addFill       one draw item: snapped or stretched copy, rotated copy, filled rectangle
//   occlude / flush         skipping what opaque items above hide; the list to SDL in order
//   prepare                 rasterising a subtree's art when it is put on the stage
#include "runtime/Compositor.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/ArtTypes.h"
#include "runtime/Bitmap.h"
#include "runtime/Clip.h"
#include "runtime/BitmapData.h"
#include "runtime/Container.h"
#include "runtime/FontCache.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextRenderer.h"
#include "runtime/backend/ProcessMemory.h"

namespace rt {

namespace {

// Device coordinates become pixels only within +-2^24: a position from an art file or a runaway
// tween may lie far beyond any screen, or be no number at all, and the pixel arithmetic adds to it.
constexpr float kPixelLimit = 16777216.f;
float pixelRange(float v) { return std::isnan(v) ? 0.f : std::clamp(v, -kPixelLimit, kPixelLimit); }
int pixelFloor(float v) { return int(std::floor(pixelRange(v))); }
int pixelCeil(float v) { return int(std::ceil(pixelRange(v))); }
int pixelRound(float v) { return int(std::lround(pixelRange(v))); }
// The device pixels a pixel-for-pixel copy covers: its destination, rounded as SDL rounds it.
SDL_Rect copiedRect(const SDL_FRect& dst) {
    return {pixelRound(dst.x), pixelRound(dst.y), pixelRound(dst.w), pixelRound(dst.h)};
}
constexpr float PI = 3.14159265358979f;
constexpr std::uint64_t KEEP_FRAMES = 72;  // code shapes, texts and bitmaps unused for 3 s are dropped

SurfacePtr makeSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
}

// std::round without libm's call (the baseline x86-64 build has no rounding instruction): the same
// value for every coordinate a draw can have (beyond 2^23 a float is whole already).
float roundHalfAway(float v) {
    if (!(std::fabs(v) < 8388608.f)) return v;
    const float t = float(int(v)), f = v - t;  // t toward zero; f exact
    return f >= 0.5f ? t + 1 : f <= -0.5f ? t - 1 : t;
}

// A child's world matrix. An unscaled, unrotated child keeps its parent's linear part (a leaf inside
// its clip, a sprite moved about): the product with its matrix would give the same numbers.
inline Matrix childMatrix(const Matrix& m, const DisplayObject& c) {
    if (c.scaleX == 1 && c.scaleY == 1 && c.rotation == 0) {
        if (c.x == 0 && c.y == 0) return m;
        // Moved only (most sprites): the product's translation, the same sums in the same order.
        return {m.a, m.b, m.c, m.d, m.a * c.x + m.c * c.y + m.tx, m.b * c.x + m.d * c.y + m.ty};
    }
    return m * c.localMatrix();
}

float worldScaleOf(const Matrix& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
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
    hookStage();
}

Compositor::~Compositor() {
    if (auto st = stage_.lock()) st->setAttachHook(this, {});
    // Textures belong to the renderer: release them before it goes.
    codeShapes_.clear();
    bitmaps_.clear();
    text_.reset();
    leaves_.reset();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
}

void Compositor::hookStage() {
    auto st = stage_.lock();
    if (!st) return;
    // The stage owns the hook and the compositor removes it when it goes, so `this` never dangles.
    st->setAttachHook(this, [this](const DisplayObject& o) {
        if (prepareOnAttach) prepare(o);
    });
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

std::size_t Compositor::bitmapDrawerBytes() {
    auto& d = bitmapDrawer();
    return (d.compositor ? d.compositor->rasterBytes() : 0) + (d.surface ? std::size_t(d.surface->pitch) * d.surface->h : 0);
}

void Compositor::releaseIdle() {
    releaseIdle_ = false;
    leaves_->dropUnused(frame_);
    preparedSymbols_.clear();
    preparedGeneration_ = leaves_->generation();
    text_->trim(frame_);
    for (auto it = codeShapes_.begin(); it != codeShapes_.end();) it = it->second.lastUse < frame_ ? codeShapes_.erase(it) : std::next(it);
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
        it = (it->second.data.expired() || it->second.lastUse < frame_) ? bitmaps_.erase(it) : std::next(it);
    if (bitmapDrawer().compositor.get() != this) releaseIdleShared();
}

void Compositor::releaseIdleShared() {
    // The range art the map samples on its return has just been drawn in the drawer: it stays.
    if (BitmapDrawer& d = bitmapDrawer(); d.compositor) d.compositor->releaseIdle();
    FontCache::shared().trim();
    ProcessMemory::giveBackFreed();
}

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
    // A draw target of its own: only what the subtree draws can hide parts of it.
    ++c.frame_;
    c.beginFrame(SDL_Rect{0, 0, w, h});
    c.collect(source, matrix, 1, -1);
    c.endFrame();
    SDL_RenderFlush(c.renderer_);
    for (int y = 0; y < h; ++y) std::memcpy(target.pixels().data() + std::size_t(y) * w, px + std::size_t(y) * s->pitch, std::size_t(w) * 4);
    if (c.frame_ % 60 == 0) c.trimCaches();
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
    preparedSymbols_.clear();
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
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (recording) recording->clear();
    clearPending_ = true;  // unless an opaque draw covers the whole target (endFrame)
    exact_ = !continuous;
    deferPrepare_ = continuous;
    leaves_->firstSightPixels = continuous ? LeafCache::BAND_PIXELS : 0;
    syncSpentMs_ = 0;
    beginFrame(SDL_Rect{0, 0, w, h});
    collect(*stage, stage->localMatrix(), 1, -1);
    endFrame();
    exact_ = true;
    SDL_RenderFlush(renderer_);
    if (continuous) {
        // Outside the frame: art put on the stage is rasterised within a share of the frame's time (a
        // new screen over several frames, what it shows first), then a scale that stayed gets its
        // exact raster, one a frame.
        prepareSome(prepareBudgetMs);
        int made = leaves_->refine(frame_);
        last_.refined = std::uint64_t(made);
        totals_.refined += std::uint64_t(made);
    }
    last_.rasterPixels = leaves_->rasterPixels() - pixelsAtFrameEnd_;
    last_.largestRaster = std::uint64_t(leaves_->largestJob());
    totals_.rasterPixels += last_.rasterPixels;
    totals_.largestRaster = std::max(totals_.largestRaster, last_.largestRaster);
    pixelsAtFrameEnd_ = leaves_->rasterPixels();
    leaves_->resetLargestJob();
    // The budget is checked every frame (a new screen can bring tens of megabytes at once), the
    // frame-count expiry of texts and shapes every 60.
    if (releaseIdle_) releaseIdle();
    else if (leaves_->textureBytes() > leaves_->budgetBytes || frame_ % 60 == 0) trimCaches();
}

void Compositor::drawSubtree(const DisplayObject& o, const Matrix& matrix, float alpha) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    beginFrame(SDL_Rect{0, 0, w, h});
    collect(o, matrix, alpha, -1);
    endFrame();
}

void Compositor::trimCaches() {
    leaves_->trim(frame_);
    if (leaves_->generation() != preparedGeneration_) {
        // Dropped rasters must be prepared again when their screen comes back.
        preparedSymbols_.clear();
        preparedGeneration_ = leaves_->generation();
    }
    text_->trim(frame_ > KEEP_FRAMES ? frame_ - KEEP_FRAMES : 0);
    for (auto it = codeShapes_.begin(); it != codeShapes_.end();)
        it = it->second.lastUse + KEEP_FRAMES < frame_ ? codeShapes_.erase(it) : std::next(it);
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
        it = (it->second.data.expired() || it->second.lastUse + KEEP_FRAMES < frame_) ? bitmaps_.erase(it) : std::next(it);
}

Compositor::RasterUse Compositor::rasterUse() const {
    RasterUse u;
    u.art = leaves_->textureBytes();
    u.text = text_->textureBytes();
    for (const auto& [k, cs] : codeShapes_) u.shapes += std::size_t(cs.width) * cs.height * 4;
    for (const auto& [k, b] : bitmaps_)
        if (auto d = b.data.lock()) u.bitmaps += std::size_t(d->width()) * d->height() * 4;
    return u;
}

std::size_t Compositor::rasterBytes() const {
    const RasterUse u = rasterUse();
    return u.art + u.text + u.shapes + u.bitmaps;
}

// ---- the frame: collect, occlude, flush ----

void Compositor::beginFrame(const SDL_Rect& target) {
    target_ = target;
    items_.clear();
    clips_.clear();
    vertices_.clear();
    last_ = Stats{};
    last_.frames = 1;
    frameRasters_ = 0;
    frameTexts_ = 0;
    last_.rasters = leaves_->rasterCount();  // the difference is taken at the end
}

void Compositor::endFrame() {
    last_.rasters = leaves_->rasterCount() - last_.rasters + frameRasters_;
    last_.textRasters = frameTexts_;
    if (occlusion) occlude();
    if (clearPending_) {
        clearPending_ = false;
        // A screen-filling opaque backdrop paints every pixel: clearing first would write them twice.
        bool covered = false;
        for (const DrawItem& it : items_)
            if (!it.skip && it.cover && it.inner.x <= target_.x && it.inner.y <= target_.y &&
                it.inner.x + it.inner.w >= target_.x + target_.w && it.inner.y + it.inner.h >= target_.y + target_.h) {
                covered = true;
                break;
            }
        if (!covered) {
            SDL_SetRenderDrawColor(renderer_, (clearColor >> 16) & 255, (clearColor >> 8) & 255, clearColor & 255, 255);
            SDL_RenderClear(renderer_);
            if (recording) {
                SdlCall c;
                c.kind = SdlCall::Clear;
                c.rgb = clearColor;
                recording->push_back(c);
            }
        }
    }
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    totals_.frames += 1;
    totals_.drawCalls += last_.drawCalls;
    totals_.pixels += last_.pixels;
    totals_.rasters += last_.rasters;
    totals_.textRasters += last_.textRasters;
    totals_.occluded += last_.occluded;
    totals_.culled += last_.culled;
}

int Compositor::pushClip(const SDL_Rect& r) {
    clips_.push_back(r);
    return int(clips_.size()) - 1;
}

bool Compositor::visibleArea(const Rect& device, int clip, SDL_Rect& out) const {
    // One pixel of slack on every side: SDL rounds float destinations, and filtering bleeds.
    SDL_Rect r{pixelFloor(device.x) - 1, pixelFloor(device.y) - 1, 0, 0};
    r.w = pixelCeil(device.right()) + 1 - r.x;
    r.h = pixelCeil(device.bottom()) + 1 - r.y;
    // Inline intersection: called for every item, SDL_IntersectRect's call and checks showed in profiles.
    const SDL_Rect& c = clipRect(clip);
    const int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    const int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool Compositor::overlapsClip(const Rect& device, int clip) const {
    const SDL_Rect& c = clipRect(clip);
    return device.right() + 1 > float(c.x) && device.bottom() + 1 > float(c.y) && device.x - 1 < float(c.x + c.w) &&
           device.y - 1 < float(c.y + c.h);
}

void Compositor::collect(const DisplayObject& o, const Matrix& m, float alpha, int clip) {
    if (!o.visible) return;
    float a = alpha * o.alpha;
    if (a <= 0.f) return;  // still hit-testable, but nothing to see
    if (o.maskRect) {
        Rect dev = m.transformRect(*o.maskRect);
        SDL_Rect mr{pixelFloor(dev.x), pixelFloor(dev.y), 0, 0};
        mr.w = pixelCeil(dev.right()) - mr.x;
        mr.h = pixelCeil(dev.bottom()) - mr.y;
        SDL_Rect inside;
        if (SDL_IntersectRect(&clipRect(clip), &mr, &inside) != SDL_TRUE) return;
        clip = pushClip(inside);
    }
    switch (o.kind()) {
    case DisplayObject::Kind::Container:
    case DisplayObject::Kind::Clip:
        for (const auto& child : static_cast<const Container&>(o).children()) {
            if (!child) continue;
            const DisplayObject& c = *child;
            // An art leaf without a mask (every sprite's drawing): straight to its draw item.
            if (c.kind() == DisplayObject::Kind::Shape && !c.maskRect) {
                const float ca = a * c.alpha;
                if (c.visible && ca > 0.f) collectShape(static_cast<const Shape&>(c), childMatrix(m, c), ca, clip);
                continue;
            }
            collect(c, childMatrix(m, c), a, clip);
        }
        break;
    case DisplayObject::Kind::Shape: collectShape(static_cast<const Shape&>(o), m, a, clip); break;
    case DisplayObject::Kind::Text: collectText(static_cast<const TextField&>(o), m, a, clip); break;
    case DisplayObject::Kind::Bitmap: collectBitmap(static_cast<const Bitmap&>(o), m, a, clip); break;
    case DisplayObject::Kind::Plain: break;
    }
}

// An unrotated copy whose texture lands on x0..x1, y0..y1 (mirrored where they run backwards).
void Compositor::addAligned(SDL_Texture* tex, int tw, int th, float x0, float x1, float y0, float y1, Uint8 a8, int clip,
                            bool smooth, const SDL_Rect* opaque) {
    DrawItem& it = items_.emplace_back();
    it.texture = tex;
    it.alpha = a8;
    it.clip = clip;
    // Scaled between raster steps, art is filtered.
    it.smooth = smooth;
    int flip = SDL_FLIP_NONE;
    if (x1 < x0) { std::swap(x0, x1); flip |= SDL_FLIP_HORIZONTAL; }
    if (y1 < y0) { std::swap(y0, y1); flip |= SDL_FLIP_VERTICAL; }
    float w = x1 - x0, h = y1 - y0;
    bool visible;
    const bool snapped = snapping && std::fabs(w - float(tw)) <= 1.f && std::fabs(h - float(th)) <= 1.f;
    if (snapped) {
        // Within a device pixel of the raster: copy it pixel for pixel, centred where it was going.
        it.dst = {roundHalfAway((x0 + x1 - float(tw)) / 2), roundHalfAway((y0 + y1 - float(th)) / 2), float(tw), float(th)};
        it.smooth = false;
        if (std::fabs(it.dst.x) < 8388608.f && std::fabs(it.dst.y) < 8388608.f) {
            // Whole pixels: visibleArea's slack without its rounding.
            const SDL_Rect& c = clipRect(clip);
            const int rx = int(it.dst.x) - 1, ry = int(it.dst.y) - 1;
            const int ax0 = std::max(rx, c.x), ay0 = std::max(ry, c.y);
            const int ax1 = std::min(rx + tw + 2, c.x + c.w), ay1 = std::min(ry + th + 2, c.y + c.h);
            visible = ax1 > ax0 && ay1 > ay0;
            if (visible) it.area = {ax0, ay0, ax1 - ax0, ay1 - ay0};
        } else {
            visible = visibleArea({it.dst.x, it.dst.y, it.dst.w, it.dst.h}, clip, it.area);
        }
    } else {
        it.dst = {x0, y0, w, h};
        visible = visibleArea({it.dst.x, it.dst.y, it.dst.w, it.dst.h}, clip, it.area);
    }
    it.flip = std::uint8_t(flip);
    it.op = flip == SDL_FLIP_NONE ? DrawItem::Copy : DrawItem::CopyEx;
    if (!visible) {
        ++last_.culled;
        items_.pop_back();
        return;
    }
    const float kx = snapped ? 1.f : it.dst.w / float(tw), ky = snapped ? 1.f : it.dst.h / float(th);
    // Only a large opaque part is ever used (a cover that can hide others, or a copy split in two):
    // a small sprite's is not worked out.
    if (opaque && opaque->w > 0 && opaque->h > 0 && a8 == 255 &&
        (float(opaque->w) * kx + 1) * (float(opaque->h) * ky + 1) >= float(minUsefulCover())) {
        // The opaque part of the texture where it lands. Mirrored copies map it mirrored.
        float ox = float(opaque->x), oy = float(opaque->y);
        if (flip & SDL_FLIP_HORIZONTAL) ox = float(tw - opaque->x - opaque->w);
        if (flip & SDL_FLIP_VERTICAL) oy = float(th - opaque->y - opaque->h);
        const float fx0 = it.dst.x + ox * kx, fy0 = it.dst.y + oy * ky;
        const float fx1 = fx0 + float(opaque->w) * kx, fy1 = fy0 + float(opaque->h) * ky;
        // SDL truncates float destinations and filtering softens a stretched edge: unless the copy is
        // pixel for pixel, only whole pixels a rim inside surely get its colour.
        const bool exact = kx == 1.f && ky == 1.f && std::fabs(it.dst.x - std::round(it.dst.x)) < 1e-3f &&
                           std::fabs(it.dst.y - std::round(it.dst.y)) < 1e-3f;
        const int rim = exact ? 0 : 2 + int(std::ceil(std::max(kx, ky)));
        int ix0 = pixelCeil(fx0 - 1e-3f) + rim, iy0 = pixelCeil(fy0 - 1e-3f) + rim;
        int ix1 = pixelFloor(fx1 + 1e-3f) - rim, iy1 = pixelFloor(fy1 + 1e-3f) - rim;
        SDL_Rect in{ix0, iy0, ix1 - ix0, iy1 - iy0};
        it.cover = SDL_IntersectRect(&in, &clipRect(clip), &it.inner) == SDL_TRUE;
        it.exact = it.cover && exact && flip == SDL_FLIP_NONE;
    }
}

void Compositor::addCopy(SDL_Texture* tex, int tw, int th, const Rect& local, const Matrix& m, float alpha, int clip,
                         bool smooth, const SDL_Rect* opaque) {
    Uint8 a8 = Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    if (a8 == 0 || !tex) return;
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    if (axisAligned) {
        addAligned(tex, tw, th, m.a * local.x + m.tx, m.a * local.right() + m.tx, m.d * local.y + m.ty,
                   m.d * local.bottom() + m.ty, a8, clip, smooth, opaque);
        return;
    }
    // Built in place (a sprite-heavy frame pushes thousands); dropped again when culled.
    DrawItem& it = items_.emplace_back();
    it.texture = tex;
    it.alpha = a8;
    it.clip = clip;
    // The software renderer's smooth rotation costs about five times the plain one, so rotated draws
    // stay unfiltered.
    it.smooth = false;
    // Rotation (and mirroring) about the texture's centre; skew is not drawn.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.a * m.d - m.b * m.c;
    float sy = sx > 0 ? det / sx : 0;
    Point c = m.apply({local.x + local.width / 2, local.y + local.height / 2});
    float w = local.width * sx, h = local.height * std::fabs(sy);
    it.op = DrawItem::CopyEx;
    it.angle = std::atan2(m.b, m.a) * 180.0 / PI;
    it.dst = {c.x - w / 2, c.y - h / 2, w, h};
    it.flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    Rect dev = m.transformRect(local);
    if (!visibleArea({dev.x - 1, dev.y - 1, dev.width + 2, dev.height + 2}, clip, it.area)) {
        ++last_.culled;
        items_.pop_back();
    }
}

void Compositor::addFill(const SDL_FRect& r, std::uint32_t rgb, float alpha, int clip) {
    Uint8 a8 = Uint8(std::clamp(alpha, 0.f, 1.f) * 255 + 0.5f);
    if (a8 == 0) return;
    DrawItem it;
    it.op = DrawItem::Fill;
    it.rgb = rgb;
    it.alpha = a8;
    it.clip = clip;
    it.dst = r;
    if (!visibleArea({r.x, r.y, r.w, r.h}, clip, it.area)) {
        ++last_.culled;
        return;
    }
    if (a8 == 255) {
        int ix0 = pixelCeil(r.x) + 1, iy0 = pixelCeil(r.y) + 1;
        SDL_Rect in{ix0, iy0, pixelFloor(r.x + r.w) - 1 - ix0, pixelFloor(r.y + r.h) - 1 - iy0};
        it.cover = SDL_IntersectRect(&in, &clipRect(clip), &it.inner) == SDL_TRUE;
    }
    items_.push_back(it);
}

void Compositor::occlude() {
    // From the top down: an item wholly inside the painted area of an opaque item above it is never
    // seen. A handful of the largest covers is plenty (backgrounds, full-screen boxes).
    constexpr std::size_t MAX_COVERS = 6;
    SDL_Rect covers[MAX_COVERS];
    std::size_t n = 0;
    auto inside = [](const SDL_Rect& a, const SDL_Rect& c) {
        return a.x >= c.x && a.y >= c.y && a.x + a.w <= c.x + c.w && a.y + a.h <= c.y + c.h;
    };
    for (std::size_t i = items_.size(); i-- > 0;) {
        DrawItem& it = items_[i];
        for (std::size_t k = 0; k < n; ++k)
            if (inside(it.area, covers[k])) {
                it.skip = true;
                ++last_.occluded;
                break;
            }
        if (!it.skip && it.op == DrawItem::Copy && it.exact && it.alpha == 255) {
            // A cover hiding most of a backdrop (a game between the bands of a wide screen): only what
            // lies around the cover is drawn.
            const SDL_Rect copied = copiedRect(it.dst);
            for (std::size_t k = 0; k < n; ++k) {
                SDL_Rect hidden;
                if (SDL_IntersectRect(&covers[k], &copied, &hidden) != SDL_TRUE) continue;
                if (long(hidden.w) * hidden.h * 2 < long(copied.w) * copied.h) continue;
                it.cut = true;
                it.first = std::uint32_t(hidden.x) | (std::uint32_t(hidden.y) << 16);
                it.count = std::uint32_t(hidden.x + hidden.w) | (std::uint32_t(hidden.y + hidden.h) << 16);
                break;
            }
        }
        if (it.skip || !it.cover) continue;
        const long area = long(it.inner.w) * it.inner.h;
        if (area < coverMinPixels()) continue;  // small covers rarely hide anything
        if (n < MAX_COVERS) {
            covers[n++] = it.inner;
        } else {
            std::size_t smallest = 0;
            for (std::size_t k = 1; k < n; ++k)
                if (long(covers[k].w) * covers[k].h < long(covers[smallest].w) * covers[smallest].h) smallest = k;
            if (long(covers[smallest].w) * covers[smallest].h < area) covers[smallest] = it.inner;
        }
    }
}

void Compositor::flush() {
    int current = -2;
    // The texture state last set: a run of sprites of one raster sets it once. Reset every frame, so a
    // texture freed and another made at its address is never taken for it.
    SDL_Texture* stateOf = nullptr;
    Uint8 stateAlpha = 0;
    bool stateSmooth = false;
    for (const DrawItem& it : items_) {
        if (it.skip) continue;
        if (it.clip != current) {
            current = it.clip;
            SDL_RenderSetClipRect(renderer_, &clipRect(current));
            if (recording) {
                SdlCall c;
                c.kind = SdlCall::SetClip;
                c.clip = clipRect(current);
                recording->push_back(c);
            }
        }
        ++last_.drawCalls;
        last_.pixels += std::uint64_t(it.area.w) * std::uint64_t(it.area.h);
        if (it.op == DrawItem::Fill) {
            SDL_SetRenderDrawColor(renderer_, (it.rgb >> 16) & 255, (it.rgb >> 8) & 255, it.rgb & 255, it.alpha);
            SDL_RenderFillRectF(renderer_, &it.dst);
            if (recording) {
                SdlCall c;
                c.kind = SdlCall::Fill;
                c.dst = it.dst;
                c.rgb = it.rgb;
                c.alpha = it.alpha;
                recording->push_back(c);
            }
            continue;
        }
        if (it.op == DrawItem::Geometry) {
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + it.first, int(it.count), nullptr, 0);
            if (recording) {
                SdlCall c;
                c.kind = SdlCall::Geometry;
                c.first = it.first;
                c.count = it.count;
                recording->push_back(c);
            }
            continue;
        }
        if (it.texture != stateOf || it.alpha != stateAlpha || it.smooth != stateSmooth) {
            SDL_SetTextureAlphaMod(it.texture, it.alpha);
            SDL_SetTextureScaleMode(it.texture, it.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            stateOf = it.texture;
            stateAlpha = it.alpha;
            stateSmooth = it.smooth;
        }
        if (it.cut) {
            const SDL_Rect a = copiedRect(it.dst);
            const int hx0 = int(it.first & 0xffff), hy0 = int(it.first >> 16);
            const int hx1 = int(it.count & 0xffff), hy1 = int(it.count >> 16);
            const bool unblended = splitOpaque && long(it.inner.w) * it.inner.h >= SPLIT_MIN_PIXELS;
            const SDL_Rect around[4] = {
                {a.x, a.y, a.w, hy0 - a.y},                    // above the cover
                {a.x, hy1, a.w, a.y + a.h - hy1},              // below
                {a.x, hy0, hx0 - a.x, hy1 - hy0},              // left
                {hx1, hy0, a.x + a.w - hx1, hy1 - hy0},        // right
            };
            for (const SDL_Rect& r : around)
                if (r.w > 0 && r.h > 0) copyRegion(it, r, unblended);
            continue;
        }
        // Worth it only for large opaque parts (backgrounds, panels): a small sprite pays more for the
        // extra state changes than the blend costs.
        if (splitOpaque && it.op == DrawItem::Copy && it.exact && long(it.inner.w) * it.inner.h >= SPLIT_MIN_PIXELS &&
            long(it.inner.w) * it.inner.h * 4 >= long(it.dst.w * it.dst.h)) {
            copySplit(it);
            continue;
        }
        if (it.op == DrawItem::Copy) SDL_RenderCopyF(renderer_, it.texture, nullptr, &it.dst);
        else SDL_RenderCopyExF(renderer_, it.texture, nullptr, &it.dst, it.angle, nullptr, SDL_RendererFlip(it.flip));
        if (recording) {
            SdlCall c;
            c.kind = it.op == DrawItem::Copy ? SdlCall::Copy : SdlCall::CopyEx;
            c.texture = it.texture;
            c.dst = it.dst;
            c.alpha = it.alpha;
            c.smooth = it.smooth;
            c.angle = it.angle;
            c.flip = it.flip;
            recording->push_back(c);
        }
    }
}

// A large opaque copy: its opaque part copied without blending (a plain row copy in software,
// several times cheaper), the rim around it blended as usual. The pixels are the same.
void Compositor::copySplit(const DrawItem& it) {
    copyRegion(it, copiedRect(it.dst), true);
}

// The part of a pixel-for-pixel copy that lands in `region`: its opaque part unblended when asked, the
// rest blended, each with the matching source rectangle.
void Compositor::copyRegion(const DrawItem& it, const SDL_Rect& region, bool opaqueUnblended) {
    const int x0 = pixelRound(it.dst.x), y0 = pixelRound(it.dst.y);
    auto copy = [&](const SDL_Rect& to, SDL_BlendMode blend) {
        if (to.w <= 0 || to.h <= 0) return;
        const SDL_Rect from{to.x - x0, to.y - y0, to.w, to.h};
        if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(it.texture, blend);
        SDL_RenderCopy(renderer_, it.texture, &from, &to);
        if (blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_BLEND);
        if (!recording) return;
        SdlCall c;
        c.kind = SdlCall::CopyPart;
        c.texture = it.texture;
        c.src = from;
        c.dstI = to;
        c.blend = blend;
        c.alpha = it.alpha;
        c.smooth = it.smooth;
        recording->push_back(c);
    };
    SDL_Rect in;
    if (!opaqueUnblended || SDL_IntersectRect(&it.inner, &region, &in) != SDL_TRUE) {
        copy(region, SDL_BLENDMODE_BLEND);
        return;
    }
    copy(in, SDL_BLENDMODE_NONE);
    const SDL_Rect& r = region;
    copy({r.x, r.y, r.w, in.y - r.y}, SDL_BLENDMODE_BLEND);                             // above
    copy({r.x, in.y + in.h, r.w, r.y + r.h - (in.y + in.h)}, SDL_BLENDMODE_BLEND);      // below
    copy({r.x, in.y, in.x - r.x, in.h}, SDL_BLENDMODE_BLEND);                           // left
    copy({in.x + in.w, in.y, r.x + r.w - (in.x + in.w), in.h}, SDL_BLENDMODE_BLEND);    // right
}

void Compositor::collectShape(const Shape& s, const Matrix& m, float alpha, int clip) {
    if (const auto& leaf = s.leaf()) {
        // Most leaves are unrotated sprites: their device box and scale need no trigonometry or roots.
        const bool aligned = m.b == 0.f && m.c == 0.f;
        const Rect& lb = leaf->bounds;
        Rect dev;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (aligned) {
            x0 = m.a * lb.x + m.tx, x1 = m.a * lb.right() + m.tx, y0 = m.d * lb.y + m.ty, y1 = m.d * lb.bottom() + m.ty;
            dev = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        } else {
            dev = m.transformRect(lb);
        }
        if (!overlapsClip(dev, clip)) {
            ++last_.culled;  // off screen: not even rasterised
        } else {
            const float ws = aligned ? std::max(std::fabs(m.a), std::fabs(m.d)) : worldScaleOf(m);
            const LeafCache::Entry* e = nullptr;
            if (!leaves_->repeat(leaf->id, ws, frame_, e))
                e = exact_ ? leaves_->get(*leaf, ws, frame_) : leaves_->getNearest(leaf, ws, frame_);
            const Uint8 a8 = Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
            if (e && e->texture && a8 > 0) {
                // Unrotated, the corners just found are where the copy lands: addCopy would work them out again.
                if (aligned) addAligned(e->texture.get(), e->width, e->height, x0, x1, y0, y1, a8, clip, true, &e->opaque);
                else addCopy(e->texture.get(), e->width, e->height, leaf->bounds, m, alpha, clip, true, &e->opaque);
            }
        }
    }
    const auto& cmds = s.commands();
    if (cmds.empty()) return;
    const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    const float ws = worldScaleOf(m);
    for (const Shape::Command& c : cmds) {
        const float a = std::clamp(alpha * c.alpha, 0.f, 1.f);
        const Uint8 a8 = Uint8(a * 255.f + 0.5f);
        if (a8 == 0) continue;
        const Rect lb = s.commandBounds(c);
        if (lb.empty()) continue;
        const bool rounded = (c.kind == Shape::Command::RoundRect && c.r > 0) || c.kind == Shape::Command::Circle;
        if (c.kind == Shape::Command::Rect || (c.kind == Shape::Command::RoundRect && !rounded)) {
            if (axisAligned) {
                // Plain rectangles (dim layers, bars) are filled directly: no texture of the screen's size.
                float x0 = m.a * c.x + m.tx, x1 = m.a * (c.x + c.w) + m.tx;
                float y0 = m.d * c.y + m.ty, y1 = m.d * (c.y + c.h) + m.ty;
                addFill(SDL_FRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)}, c.rgb, a, clip);
                continue;
            }
        } else if (rounded) {
            // A small raster of the shape's own parameters at the scale step, shared by equal shapes (code
            // shapes grow and shrink from code: steps keep that from rasterising every frame).
            SDL_Rect area;
            if (!visibleArea(m.transformRect(lb), clip, area)) {
                ++last_.culled;
                continue;
            }
            const float step = LeafCache::scaleStep(ws);
            auto q = [&](float v) { return std::int32_t(std::lround(v * step * 4)); };
            const CodeShapeKey key{std::uint8_t(c.kind), q(lb.width), q(lb.height), q(c.r), c.rgb & 0xffffff};
            if (const CodeShape* cs = codeShape(key, float(key.w) / 4, float(key.h) / 4, float(key.r) / 4)) {
                // One transparent device pixel around the shape keeps its anti-aliased edge.
                const Rect local{lb.x - 1 / step, lb.y - 1 / step, float(cs->width) / step, float(cs->height) / step};
                addCopy(cs->texture.get(), cs->width, cs->height, local, m, a, clip, true, &cs->opaque);
            }
            continue;
        }
        // Lines, polygons, arcs and rotated rectangles: triangles, built afresh every frame (a rope or a
        // trail changes every frame; nothing is rasterised for it).
        DrawItem it;
        it.op = DrawItem::Geometry;
        it.alpha = a8;
        it.clip = clip;
        if (!visibleArea(m.transformRect(lb), clip, it.area)) {
            ++last_.culled;
            continue;
        }
        const SDL_Color col{Uint8((c.rgb >> 16) & 255), Uint8((c.rgb >> 8) & 255), Uint8(c.rgb & 255), a8};
        it.first = std::uint32_t(vertices_.size());
        const Point* pts = s.points().data() + c.first;
        switch (c.kind) {
        case Shape::Command::Polyline: mesh_.polyline(pts, c.count, c.thickness, m, col); break;
        case Shape::Command::Polygon: mesh_.polygon(pts, c.count, m, col); break;
        case Shape::Command::Arc: mesh_.arc({c.x, c.y}, c.r, c.w, c.h, c.thickness, ws, m, col); break;
        default: mesh_.rect({c.x, c.y, c.w, c.h}, m, col); break;
        }
        it.count = std::uint32_t(vertices_.size()) - it.first;
        if (it.count > 0) items_.push_back(it);
    }
}

namespace {
// Coverage of a round rectangle (a circle when square with half-side corners) by its signed distance at
// each pixel centre: a one-pixel anti-aliased edge, as an SVG rasteriser draws it.
SurfacePtr roundRectRaster(float w, float h, float r, std::uint32_t rgb, SDL_Rect& opaque) {
    const int tw = int(std::ceil(w)) + 2, th = int(std::ceil(h)) + 2;
    SurfacePtr s = makeSurface(tw, th);
    if (!s) return nullptr;
    const float hx = w / 2, hy = h / 2, cx = 1 + hx, cy = 1 + hy;
    r = std::clamp(r, 0.f, std::min(hx, hy));
    const std::uint32_t colour = rgb & 0xffffff;
    for (int y = 0; y < th; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
        const float qy = std::fabs(float(y) + 0.5f - cy) - (hy - r);
        for (int x = 0; x < tw; ++x) {
            const float qx = std::fabs(float(x) + 0.5f - cx) - (hx - r);
            const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
            const float cov = std::clamp(0.5f - d, 0.f, 1.f);
            row[x] = (std::uint32_t(cov * 255.f + 0.5f) << 24) | colour;
        }
    }
    // Inside the corners' inscribed square every pixel is fully covered.
    const int inset = 2 + int(std::ceil(r * (1 - 0.70710678f)));
    opaque = {inset, inset, std::max(0, int(std::floor(1 + w)) - 1 - 2 * inset + 1), std::max(0, int(std::floor(1 + h)) - 1 - 2 * inset + 1)};
    return s;
}
}  // namespace

const Compositor::CodeShape* Compositor::codeShape(const CodeShapeKey& key, float w, float h, float r) {
    auto it = codeShapes_.find(key);
    if (it == codeShapes_.end()) {
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
        CodeShape cs;
        ++frameRasters_;
        if (SurfacePtr surf = roundRectRaster(w, h, r, key.rgb, cs.opaque)) {
            cs.texture.reset(SDL_CreateTextureFromSurface(renderer_, surf.get()));
            cs.width = surf->w;
            cs.height = surf->h;
            if (cs.texture) SDL_SetTextureBlendMode(cs.texture.get(), SDL_BLENDMODE_BLEND);
        }
        it = codeShapes_.emplace(key, std::move(cs)).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void Compositor::collectText(const TextField& t, const Matrix& m, float alpha, int clip) {
    SDL_Rect area;
    if (!visibleArea(m.transformRect(t.localBounds()), clip, area)) {
        ++last_.culled;
        return;
    }
    std::uint64_t before = text_->renders();
    if (const TextRenderer::Entry* e = text_->get(t, worldScaleOf(m), frame_))
        addCopy(e->texture.get(), e->width, e->height, e->local, m, alpha, clip, true);
    frameTexts_ += text_->renders() - before;
}

void Compositor::collectBitmap(const Bitmap& b, const Matrix& m, float alpha, int clip) {
    const auto& data = b.bitmapData;
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    const Rect local{0, 0, float(data->width()), float(data->height())};
    SDL_Rect area;
    if (!visibleArea(m.transformRect(local), clip, area)) {
        ++last_.culled;
        return;
    }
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
    addCopy(bt.texture.get(), data->width(), data->height(), local, m, alpha, clip, b.smoothing);
}

// ---- loading: rasterise before the frame ----

void Compositor::prepare(const DisplayObject& subtree) {
    if (leaves_->generation() != preparedGeneration_) {
        preparedSymbols_.clear();
        preparedGeneration_ = leaves_->generation();
    }
    liveLeaves_.clear();
    prepareNode(subtree, worldScaleOf(subtree.worldMatrix()), 0);
}

void Compositor::prepareAhead(const DisplayObject& subtree, const Matrix& parentWorld) {
    if (!continuous) return;
    deferPrepare_ = true;
    if (leaves_->generation() != preparedGeneration_) {
        preparedSymbols_.clear();
        preparedGeneration_ = leaves_->generation();
    }
    liveLeaves_.clear();
    prepareNode(subtree, worldScaleOf(parentWorld * subtree.localMatrix()), 0);
}

void Compositor::prepareNode(const DisplayObject& o, float scale, int depth) {
    if (depth > 64) return;
    switch (o.kind()) {
    case DisplayObject::Kind::Shape:
        if (const auto& leaf = static_cast<const Shape&>(o).leaf()) {
            liveLeaves_.insert(leaf->id);
            want(leaf, scale, true);
        }
        break;
    case DisplayObject::Kind::Container:
    case DisplayObject::Kind::Clip:
        for (const auto& child : static_cast<const Container&>(o).children())
            if (child) prepareNode(*child, scale * worldScaleOf(child->localMatrix()), depth + 1);
        // Every frame of the timeline: children it creates later find their rasters made. A leaf on
        // show is not made again at its declared scale (code may have scaled it: a backdrop fitted
        // to the screen).
        if (o.kind() == DisplayObject::Kind::Clip)
            if (const auto& sym = static_cast<const Clip&>(o).symbol()) prepareSymbol(*sym, scale, depth + 1);
        break;
    default: break;
    }
}

void Compositor::prepareSymbol(const SymbolDef& s, float scale, int depth) {
    if (depth > 64) return;
    const std::uint64_t key = (std::uint64_t(reinterpret_cast<std::uintptr_t>(&s)) << 20) ^ std::uint64_t(LeafCache::quantOf(LeafCache::exactScale(scale)));
    if (!preparedSymbols_.insert(key).second) return;
    for (const ChildDecl& d : s.children) {
        // The declared scale, and the ends of a scale motion.
        float scales[3] = {std::max(std::fabs(d.scaleX), std::fabs(d.scaleY)), 0, 0};
        int n = 1;
        for (const MotionKey& k : d.motion)
            if ((k.prop == MotionKey::Scale || k.prop == MotionKey::ScaleX || k.prop == MotionKey::ScaleY) && n < 3) {
                scales[n++] = std::max(std::fabs(k.from), std::fabs(k.to));
            }
        for (int i = 0; i < n; ++i) {
            float cs = scale * scales[i];
            if (cs <= 0) continue;
            switch (d.kind) {
            case ChildDecl::Kind::Leaf:
                if (d.leaf && !liveLeaves_.count(d.leaf->id)) want(d.leaf, cs, false);
                break;
            case ChildDecl::Kind::Instance:
                if (auto t = d.target.lock()) prepareSymbol(*t, cs, depth + 1);
                break;
            case ChildDecl::Kind::Nested:
                if (d.nested) prepareSymbol(*d.nested, cs, depth + 1);
                break;
            case ChildDecl::Kind::Text: break;
            }
        }
    }
}

void Compositor::want(const std::shared_ptr<const ArtLeaf>& leaf, float scale, bool shown) {
    if (!deferPrepare_) {
        leaves_->prepare(*leaf, scale, frame_);
        return;
    }
    if (leaves_->has(*leaf, scale)) return;
    // A few pieces put on the stage mid-play (an effect, a ribbon) are made at once, as ever; what
    // a whole new screen brings beyond that share of a frame waits for the frames after it, and so
    // does a picture too large for one band (it is made in bands).
    if (syncSpentMs_ < syncBudgetMs && pendingShown_.empty() && pendingLater_.empty() &&
        LeafCache::pixelsAt(*leaf, scale) <= LeafCache::BAND_PIXELS) {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        leaves_->prepare(*leaf, scale, frame_);
        syncSpentMs_ += double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(SDL_GetPerformanceFrequency());
        return;
    }
    (shown ? pendingShown_ : pendingLater_).push_back({leaf, scale});
}

bool Compositor::prepareSome(double budgetMs) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = 1000.0 / double(SDL_GetPerformanceFrequency());
    int made = 0;
    for (auto* q : {&pendingShown_, &pendingLater_}) {
        while (!q->empty()) {
            // At least one a call, so a single large picture cannot hold the queue up forever.
            if (made > 0 && double(SDL_GetPerformanceCounter() - start) * perMs >= budgetMs) return false;
            auto leaf = q->front().leaf.lock();
            if (!leaf || leaves_->prepareBand(leaf, q->front().scale, frame_, LeafCache::BAND_PIXELS)) q->pop_front();
            ++made;  // a band, or a whole raster
        }
    }
    return true;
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
