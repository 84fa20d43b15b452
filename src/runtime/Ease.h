#pragma once

namespace rt {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, BackIn, BackOut, BackInOut, CircIn, CircOut, CircInOut };

// Eased progress for t in [0,1]; back eases overshoot with 1.70158.
float easeValue(Ease e, float t);

}  // namespace rt
