/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state;
 * input outside 0 to 1 is clamped first, so the curves start at 0 and end at 1.
 */
#include "runtime/Ease.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
constexpr float kBack = 1.70158f;
}

float easeValue(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return t * (2 - t);
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        case Ease::QuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        // Dips below zero before rising: t = 0.5 gives about -0.088.
        case Ease::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case Ease::BackOut: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::BackInOut: {
            const float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::CircIn: return 1 - std::sqrt(1 - t * t);
        case Ease::CircOut: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::CircInOut: {
            float u = t * 2;
            if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
            u -= 2;
            // Rounding must not put a negative number under the root.
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
        }
    }
    return t;
}

}  // namespace rt
