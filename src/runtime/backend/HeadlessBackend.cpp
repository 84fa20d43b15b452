/*
 * Runs the stage without a window: queued inputs are replayed into it, and frames are drawn only
 * when drawEveryFrame is set. present times each drawn frame twice, the render call alone in
 * frameMs_ and the span between the ends of two frames in wholeMs_, which therefore has one entry
 * fewer. markFrames notes a position in wholeMs_, and statsReport turns the timings, the
 * compositor's totals and the font, sound and memory figures into text, with a separate line for
 * the frames after the mark.
 */
#include "runtime/backend/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/Compositor.h"
#include "runtime/FontCache.h"
#include "runtime/MemoryBudget.h"
#include "runtime/Sound.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace rt {

void HeadlessBackend::pollInput(Runtime& rt) {
    // Input pushed by a handler of this very input waits for the next frame.
    std::deque<Input> now;
    now.swap(queue_);
    Stage& st = rt.stage();
    for (const auto& in : now) {
        switch (in.kind) {
        case Input::PointerDown: st.pointerDown(in.x, in.y); break;
        case Input::PointerMove: st.pointerMove(in.x, in.y); break;
        case Input::PointerUp: st.pointerUp(in.x, in.y); break;
        case Input::KeyDown: st.keyDown(in.keyCode, in.text, in.mods); break;
        case Input::KeyUp: st.keyUp(in.keyCode, in.text, in.mods); break;
        case Input::Text: st.textInput(in.text); break;
        case Input::Paste: st.paste(in.text); break;
        // keyCode holds no key for this kind; it travels on as the second argument of textEditing.
        case Input::Compose: st.textEditing(in.text, in.keyCode); break;
        // The app lost or regained the focus (a switch to another app and back), as a window reports it.
        case Input::FocusOut: {
            Event e(Event::DEACTIVATE);
            st.dispatchEvent(e);
            break;
        }
        case Input::FocusIn: {
            Event e(Event::ACTIVATE);
            st.dispatchEvent(e);
            break;
        }
        }
    }
}

void HeadlessBackend::present(Runtime& rt) {
    if (!drawEveryFrame) return;
    Compositor* c = rt.compositor();
    if (!c) return;
    c->continuous = true;
    const Uint64 t0 = SDL_GetPerformanceCounter();
    c->render();
    const Uint64 t1 = SDL_GetPerformanceCounter();
    const double perMs = 1000.0 / double(SDL_GetPerformanceFrequency());
    frameMs_.push_back(double(t1 - t0) * perMs);
    // From the end of one drawn frame to the end of the next: what a player waits for.
    if (lastEnd_) wholeMs_.push_back(double(t1 - lastEnd_) * perMs);
    // Set on the first drawn frame as well, which has no earlier end to measure from. Frame 2 is
    // therefore the one that fills wholeMs_[0].
    lastEnd_ = t1;
    if (marked_) largestSinceMark_ = std::max(largestSinceMark_, c->lastFrame().largestRaster);
}

// Remembers where the next whole-frame time will go, so the report can take the tail from there.
// Calling it again moves the mark forward and starts the largest rasterisation over.
void HeadlessBackend::markFrames() {
    marked_ = true;
    markWhole_ = wholeMs_.size();
    largestSinceMark_ = 0;
}

std::string HeadlessBackend::statsReport(Runtime& rt) const {
    // Nearest-rank percentile, on a copy because sorting would lose the frame order the report
    // needs later. For 4 samples, p 50 gives ceil(2) - 1 = 1, the second smallest; for 10 samples,
    // p 99 gives ceil(9.9) - 1 = 9, the largest. An empty list gives 0. At p 0 nothing is
    // subtracted, since the unsigned rank would wrap.
    auto pct = [](std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        std::size_t i = std::min(v.size() - 1, std::size_t(std::ceil(p / 100 * double(v.size()))) - (p > 0 ? 1 : 0));
        return v[i];
    };
    const Compositor* c = rt.compositor();
    Compositor::Stats t = c ? c->totals() : Compositor::Stats{};
    // With no frames drawn the averages divide by 1 and come out as 0.
    const double n = t.frames ? double(t.frames) : 1.0;
    const double mb = 1 << 20;
    char buf[900];
    std::snprintf(buf, sizeof buf,
                  "frames drawn: %llu\n"
                  "draw calls: %llu (%.1f a frame)\n"
                  "pixels filled: %llu (%.0f a frame)\n"
                  "rasterisations inside frames: %llu art, %llu text (refined after frames: %llu)\n"
                  "skipped draws: %llu covered, %llu off screen\n"
                  "raster memory: %.1f MB (bitmap drawer %.1f MB); art rasters made %llu, dropped %llu\n"
                  "font faces open: %zu (%llu opened)\n"
                  "decoded sound: %.1f MB\n",
                  (unsigned long long)t.frames, (unsigned long long)t.drawCalls, double(t.drawCalls) / n,
                  (unsigned long long)t.pixels, double(t.pixels) / n, (unsigned long long)t.rasters, (unsigned long long)t.textRasters,
                  (unsigned long long)t.refined, (unsigned long long)t.occluded, (unsigned long long)t.culled,
                  c ? double(c->rasterBytes()) / mb : 0.0, double(Compositor::bitmapDrawerBytes()) / mb,
                  (unsigned long long)(c ? c->leaves().rasterCount() : 0), (unsigned long long)(c ? c->leaves().evictions() : 0),
                  FontCache::shared().openFaces(), (unsigned long long)FontCache::shared().faceOpens(),
                  double(rt.sound().decodedBytes()) / mb);
    // Copied out here because buf is used again for the lines below.
    std::string out = buf;
    out += rt.memory().report();
    // Only frames drawn one after another are timed; screenshots alone are not frames a player sees.
    if (frameMs_.empty()) {
        out += "frame ms: not timed (add --draw-every-frame)\n";
    } else {
        std::snprintf(buf, sizeof buf, "frame ms (%zu timed): median %.3f, p90 %.3f, p99 %.3f, max %.3f\n", frameMs_.size(),
                      pct(frameMs_, 50), pct(frameMs_, 90), pct(frameMs_, 99), pct(frameMs_, 100));
        out += buf;
        // After a single drawn frame wholeMs_ is still empty: pct then gives 0 here, and the list
        // of longest frames has no entries.
        std::snprintf(buf, sizeof buf, "whole frame ms (logic and drawing): median %.3f, p99 %.3f, max %.3f\n", pct(wholeMs_, 50),
                      pct(wholeMs_, 99), pct(wholeMs_, 100));
        out += buf;
        // Where the longest ones were (frame numbers count drawn frames from the first).
        std::vector<std::size_t> order(wholeMs_.size());
        // Indices are sorted instead of the times, so that each time keeps its frame number.
        // partial_sort puts just the listed ones, five at most, in order.
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        const std::size_t listed = std::min<std::size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + long(listed), order.end(),
                          [this](std::size_t a, std::size_t b) { return wholeMs_[a] > wholeMs_[b]; });
        out += "longest whole frames:";
        for (std::size_t i = 0; i < listed; ++i) {
            // Index 0 belongs to drawn frame 2, hence the + 2: index 7 prints as #9.
            std::snprintf(buf, sizeof buf, " #%zu %.1f ms", order[i] + 2, wholeMs_[order[i]]);
            out += buf;
        }
        out += "\n";
        if (marked_) {
            const std::vector<double> since(wholeMs_.begin() + long(std::min(markWhole_, wholeMs_.size())), wholeMs_.end());
            std::size_t longest = 0;
            for (std::size_t i = 1; i < since.size(); ++i)
                if (since[i] > since[longest]) longest = i;
            // longest counts from the mark, so markWhole_ is added to get the number used in the
            // list above: a mark at 10 and a longest of 3 print #15.
            std::snprintf(buf, sizeof buf,
                          "since the frame mark (%zu frames): whole frame median %.3f, p99 %.3f, max %.3f ms (#%zu); "
                          "largest rasterisation %llu px\n",
                          since.size(), pct(since, 50), pct(since, 99), pct(since, 100), markWhole_ + longest + 2,
                          (unsigned long long)largestSinceMark_);
            out += buf;
        }
    }
    return out;
}

}  // namespace rt
