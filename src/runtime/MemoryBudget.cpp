#include "runtime/MemoryBudget.h"

#include <algorithm>
#include <cstdio>

#include "runtime/Compositor.h"
#include "runtime/Sound.h"

namespace rt {

void MemoryBudget::afterFrame(Compositor* drawing, Sound& sound) {
    Use u;
    if (drawing) {
        const Compositor::RasterUse r = drawing->rasterUse();
        u.art = std::max(r.art, drawing->leaves().takePeakBytes());
        u.text = r.text;
        u.shapes = r.shapes;
        u.bitmaps = r.bitmaps;
        u.drawer = Compositor::bitmapDrawerBytes();
    }
    u.sounds = sound.decodedBytes();
    if (u.total() > peak_.total()) peak_ = u;
    if (u.total() <= limit) {
        over_ = false;
    } else if (!over_ && u.sounds > 0) {
        // The art share alone did not bring it under: sounds not playing go (decoded again when next
        // played), once each time the limit is crossed, so a screen over it does not decode every play.
        over_ = true;
        sound.releaseIdle();
        ++soundReleases_;
        u.sounds = sound.decodedBytes();
    }
    now_ = u;
    if (drawing) {
        // The art rasters get what the rest leaves, but never less than half: a screen with large
        // bitmaps still keeps its own art instead of rasterising it again every frame.
        const std::size_t rest = u.total() - u.art;
        drawing->leaves().budgetBytes = std::max(limit / 2, limit > rest ? limit - rest : 0);
    }
}

std::string MemoryBudget::report() const {
    const double mb = 1 << 20;
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "memory budget: %.1f MB, now %.1f MB, peak %.1f MB (art %.1f, text %.1f, code shapes %.1f, bitmaps %.1f, "
                  "bitmap drawer %.1f, sounds %.1f)\n",
                  double(limit) / mb, double(now_.total()) / mb, double(peak_.total()) / mb, double(peak_.art) / mb,
                  double(peak_.text) / mb, double(peak_.shapes) / mb, double(peak_.bitmaps) / mb, double(peak_.drawer) / mb,
                  double(peak_.sounds) / mb);
    return buf;
}

}  // namespace rt
