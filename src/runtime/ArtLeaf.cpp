#include <cmath>
#include <vector>

#include "runtime/ArtTypes.h"
#include "runtime/LeafCache.h"

namespace rt {

// Alpha of a 1x raster, made the first time the leaf is hit tested.
struct ArtLeaf::HitMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

bool ArtLeaf::hit(float lx, float ly) const {
    if (!bounds.contains(lx, ly)) return false;
    if (!hitMask_) {
        auto mask = std::make_shared<HitMask>();
        if (SurfacePtr s = LeafCache::rasterize(*this, 1.f)) {
            mask->width = s->w;
            mask->height = s->h;
            mask->alpha.resize(size_t(s->w) * s->h);
            SDL_LockSurface(s.get());
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) mask->alpha[size_t(y) * s->w + x] = std::uint8_t(row[x] >> 24);
            }
            SDL_UnlockSurface(s.get());
        }
        hitMask_ = std::move(mask);
    }
    int px = int(std::floor(lx - bounds.x)), py = int(std::floor(ly - bounds.y));
    if (px < 0 || py < 0 || px >= hitMask_->width || py >= hitMask_->height) return false;
    // A faint anti-aliased edge does not count as art.
    return hitMask_->alpha[size_t(py) * hitMask_->width + px] >= 16;
}

}  // namespace rt
