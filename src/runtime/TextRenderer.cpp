/*
 * Turns a field's laid-out lines into one SDL texture and reuses it until what the field shows
 * changes. get first tries memo_, which finds a field by its address and compares a few values; on
 * a miss, make builds a string key from the content and looks in entries_, so fields that show the
 * same thing share a texture. Failed renders are kept as entries without a texture, which get
 * reports as nullptr. Both maps share ownership of an entry, so trim goes through both to free
 * one.
 */
#include "runtime/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "runtime/FontCache.h"
#include "runtime/TextField.h"

namespace rt {

namespace {
constexpr int MAX_SIDE = 4096;
}

const TextRenderer::Entry* TextRenderer::get(const TextField& field, float worldScale, std::uint64_t frame) {
    if (field.fieldWidth <= 0 || field.fieldHeight <= 0) return nullptr;
    // A field that no shared_ptr owns could not be told from a later one at its address, so it
    // skips memo_. entries_ still owns the result after e is gone.
    if (field.weak_from_this().expired()) {
        auto e = make(field, LeafCache::exactScale(worldScale), frame);
        return e && e->texture ? e.get() : nullptr;
    }
    Memo& m = memo_[&field];
    if (m.owner.expired()) m.seen = -1;  // a new field at a freed one's address
    // Moving means the scale differs from the previous call's: 1.0 and then 1.2 picks a coarse
    // step, 1.2 once more picks the exact scale. A first call has seen at -1 and goes exact.
    const bool moving = m.seen >= 0 && std::fabs(m.seen - worldScale) > 1e-5f;
    m.seen = worldScale;
    const float scale = moving ? LeafCache::scaleStep(worldScale) : LeafCache::exactScale(worldScale);
    const std::uint64_t fonts = FontCache::shared().generation();
    if (m.entry && !m.owner.expired() && m.version == field.version() && m.fonts == fonts && m.width == field.fieldWidth &&
        m.height == field.fieldHeight && m.scale == scale && m.wrap == field.wordWrap && m.password == field.displayAsPassword &&
        m.multiline == field.multiline) {
        // Renewed on this short path too, or trim would drop a texture that is still drawn every
        // frame.
        m.entry->lastUse = frame;
        return m.entry->texture ? m.entry.get() : nullptr;
    }
    std::shared_ptr<Entry> e = make(field, scale, frame);
    m.owner = field.weak_from_this();
    m.version = field.version();
    m.fonts = fonts;
    m.width = field.fieldWidth;
    m.height = field.fieldHeight;
    m.scale = scale;
    m.wrap = field.wordWrap;
    m.password = field.displayAsPassword;
    m.multiline = field.multiline;
    m.entry = e;
    return e && e->texture ? e.get() : nullptr;
}

std::shared_ptr<TextRenderer::Entry> TextRenderer::make(const TextField& field, float scale, std::uint64_t frame) {
    const auto& lines = field.lines();
    if (lines.empty()) return {};
    const auto& f = field.format();

    std::string key;
    key.reserve(64);
    for (const auto& l : lines) {
        key += l.text;
        key += '\x1f' + std::to_string(l.x) + ',' + std::to_string(l.y) + '\x1e';
    }
    key += std::to_string(FontCache::shared().generation()) + '#' + std::to_string(f.size) + (f.bold ? "b" : "r") + std::to_string(f.color) + '|' + std::to_string(field.fieldWidth) +
           'x' + std::to_string(field.fieldHeight) + '@' + std::to_string(scale);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second->lastUse = frame;
        return it->second;
    }

    auto made = std::make_shared<Entry>();
    // Stored before anything can fail: an early return below leaves an entry without a texture,
    // and the same key finds it instead of trying again each frame.
    entries_[key] = made;
    Entry& e = *made;
    e.lastUse = frame;
    e.local = {0, 0, field.fieldWidth, field.fieldHeight};
    FontCache& fc = FontCache::shared();
    if (!fc.font(f.size * scale, f.bold)) return made;
    int w = std::clamp(int(std::ceil(field.fieldWidth * scale)), 1, MAX_SIDE);
    int h = std::clamp(int(std::ceil(field.fieldHeight * scale)), 1, MAX_SIDE);
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) return made;
    ++renders_;
    // Transparent, but in the text's own colour: blending a glyph's half-covered edge pixels mixes
    // in the canvas colour, and black there would leave a dark fringe.
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, (f.color >> 16) & 255, (f.color >> 8) & 255, f.color & 255, 0));
    SDL_Color color{Uint8((f.color >> 16) & 255), Uint8((f.color >> 8) & 255), Uint8(f.color & 255), 255};
    for (const auto& l : lines) {
        if (l.text.empty()) continue;
        // Per line, the face its layout measured it with.
        TTF_Font* font = fc.fontFor(l.text, f.size * scale, f.bold);
        if (!font) continue;
        SurfacePtr run(TTF_RenderUTF8_Blended(font, l.text.c_str(), color));
        if (!run) continue;
        SDL_SetSurfaceBlendMode(run.get(), SDL_BLENDMODE_BLEND);
        // Layout positions are local pixels, so they are scaled here: x 2 at scale 1.5 lands on
        // pixel 3.
        SDL_Rect dst{int(std::lround(l.x * scale)), int(std::lround(l.y * scale)), run->w, run->h};
        SDL_BlitSurface(run.get(), nullptr, canvas.get(), &dst);
    }
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, canvas.get()));
    if (!e.texture) return made;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.width = w;
    e.height = h;
    return made;
}

void TextRenderer::trim(std::uint64_t olderThan) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second->lastUse < olderThan ? entries_.erase(it) : std::next(it);
    for (auto it = memo_.begin(); it != memo_.end();)
        it = (it->second.owner.expired() || !it->second.entry || it->second.entry->lastUse < olderThan) ? memo_.erase(it)
                                                                                                       : std::next(it);
}

std::size_t TextRenderer::textureBytes() const {
    std::size_t n = 0;
    // Entries without a texture keep width and height 0 and add nothing.
    for (const auto& [k, e] : entries_) n += std::size_t(e->width) * e->height * 4;
    return n;
}

}  // namespace rt
