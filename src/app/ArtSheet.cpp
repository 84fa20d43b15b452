/*
 * Draws a contact sheet for an art module. Each symbol is created once as a probe to measure its
 * frames, then once more per frame, so that every cell holds its own clip stopped at its own
 * frame. Everything is collected under one container while a running y tracks the height used,
 * because the bitmap can be sized only after the last row is placed. The container is then
 * composited into that bitmap and saved as a PNG.
 */
#include "app/ArtSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace {
constexpr int CELL = 180;       // one frame's square
constexpr int LABEL = 34;       // symbol name above its frames
constexpr int COLUMNS = 8;      // frames per row before wrapping
constexpr int MARGIN = 16;

std::shared_ptr<rt::TextField> label(const std::string& text, float size, float x, float y, float w) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextField::Format f;
    f.size = size;
    f.color = 0x3b2a1a;
    f.bold = size > 16;
    t->setFormat(f);
    t->fieldWidth = w;
    t->fieldHeight = size * 1.5f;
    t->x = x;
    t->y = y;
    t->setText(text);
    return t;
}
}  // namespace

// Returns false when the module has no symbols, when compositing fails or when the PNG cannot be
// written. The sheet's width is fixed at 2 * 16 + 8 * 180 = 1472 pixels; only its height grows
// with the content.
bool ArtSheet::render(rt::Runtime& runtime, const std::string& module, const std::string& pngPath) {
    auto names = runtime.art().symbolsOf(module);
    if (names.empty()) {
        rt::Log::print("art sheet: module \"" + module + "\" has no symbols");
        return false;
    }
    auto root = std::make_shared<rt::Container>();
    int width = MARGIN * 2 + COLUMNS * CELL;
    float y = MARGIN;
    for (const auto& name : names) {
        auto probe = runtime.art().create(name);
        int frames = probe->totalFrames();
        // One scale and place for all frames of a symbol, from the union of their bounds, so the
        // cells show motion instead of re-fitting each frame.
        rt::Rect all;
        // Frames count from 1. Frames with empty bounds are skipped, so they cannot pull the union
        // towards the origin; if all are empty, the scale below stays 1.
        for (int f = 1; f <= frames; ++f) {
            probe->gotoAndStop(f);
            rt::Rect b = probe->getBounds(probe.get());
            if (b.empty()) continue;
            if (all.empty()) all = b;
            float x0 = std::min(all.x, b.x), y0 = std::min(all.y, b.y);
            all = {x0, y0, std::max(all.right(), b.right()) - x0, std::max(all.bottom(), b.bottom()) - y0};
        }
        const float fit = CELL - 30.f;
        // Art is shrunk to fit 150 pixels but never enlarged: bounds of 300 by 120 give 150 / 300
        // = 0.5, while 40 by 40 stays at 1.
        const float s = !all.empty() ? std::min(1.f, fit / std::max(all.width, all.height)) : 1.f;
        root->addChild(label(name + "  (" + std::to_string(frames) + (frames == 1 ? " frame)" : " frames)"), 20, MARGIN, y,
                             float(width - 2 * MARGIN)));
        y += LABEL;
        for (int f = 1; f <= frames; ++f) {
            int col = (f - 1) % COLUMNS;
            // Moves down before frames 9, 17 and so on. The last row is closed after the loop, so
            // exactly 8 frames do not leave an empty row.
            if (f > 1 && col == 0) y += CELL;
            float cx = MARGIN + col * CELL, cy = y;
            auto cellBg = std::make_shared<rt::Shape>();
            cellBg->fillRoundRect(cx + 3, cy + 3, CELL - 6, CELL - 6, 10, (f % 2) ? 0xeef6ff : 0xe4efff);
            root->addChild(cellBg);
            auto clip = runtime.art().create(name);
            clip->gotoAndStop(f);
            const rt::Rect& b = all;
            clip->scaleX = clip->scaleY = s;
            // Subtracting b.x * s allows for art that does not start at its own origin. With b.x =
            // -150, width 300 and s = 0.5, x is cx + 15 + 75, which centres the art in the cell.
            clip->x = cx + (CELL - b.width * s) / 2 - b.x * s;
            clip->y = cy + 4 + (CELL - 20 - b.height * s) / 2 - b.y * s;
            root->addChild(clip);
            std::string tag = std::to_string(f);
            for (const auto& l : clip->currentLabels())
                if (l.frame == f) tag += " " + l.name;
            root->addChild(label(tag, 13, cx + 8, cy + CELL - 24, CELL - 16));
        }
        y += CELL + MARGIN;
    }
    int height = int(std::ceil(y)) + MARGIN;
    rt::BitmapData sheet(width, height, 0xfffffbf2);
    if (!rt::Compositor::drawToBitmap(sheet, *root, rt::Matrix{})) return false;
    // The surface borrows the bitmap's pixels without copying them, so the sheet must outlive it;
    // SDL_FreeSurface leaves those pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(sheet.pixels().data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) rt::Log::print("art sheet: cannot write " + pngPath + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}
