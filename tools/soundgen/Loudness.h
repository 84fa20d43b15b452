#pragma once
// EBU R128 loudness (libebur128) and a simple brightness figure for generated sounds.
#include "Synth.h"

namespace soundgen {

class Loudness {
public:
    struct Figures {
        double integrated = -70;    // LUFS over the whole sound (gated)
        double momentaryMax = -70;  // LUFS, loudest 400 ms window
        double truePeakDb = -100;   // dBTP, 4x oversampled
        double samplePeakDb = -100; // dBFS
    };
    // Mono is measured as one channel, the way a meter reads a mono file.
    static Figures measure(const Audio& a, int rate = RATE);
    // Share of the energy above `hz` (4th-order Butterworth split), 0..1.
    static double energyAbove(const Audio& a, double hz, int rate = RATE);
};

}  // namespace soundgen
