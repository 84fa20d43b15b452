/*
 * Feeds a sound through libebur128 in 100 ms steps to collect loudness and peak figures, and
 * separately works out how much of its energy lies above a frequency. measure interleaves the
 * channels, asks for the momentary loudness after each step, and reads the gated loudness and true
 * peaks once all frames are in. A figure the library can't give stays at its default in Figures.
 * energyAbove uses no libebur128 state and runs two Biquad filters in series over each channel.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace soundgen {

namespace {
// Amplitude 1 gives 0 dB and 0.5 about -6.02. Zero has no logarithm, so silence maps to -100, the
// same floor as the peak defaults.
double db(double v) { return v > 0 ? 20 * std::log10(v) : -100; }

struct StateFree {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

// RBJ high-pass biquad; two in a row with these Qs make a 4th-order Butterworth.
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(double hz, double q, int rate) {
        const double w = 2 * 3.14159265358979323846 * hz / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
        const double a0 = 1 + al;
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0, a1 = -2 * c / a0, a2 = (1 - al) / a0;
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Oldest values move first: x2 must take x1 before x1 is overwritten, and likewise for y.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};
}  // namespace

Loudness::Figures Loudness::measure(const Audio& a, int rate) {
    Figures f;
    const unsigned channels = static_cast<unsigned>(a.channels());
    if (a.frames() == 0) return f;
    std::unique_ptr<ebur128_state, StateFree> st(
        ebur128_init(channels, static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK));
    if (!st) return f;
    const size_t block = 4096;
    std::vector<double> inter(block * channels);
    double maxM = -HUGE_VAL;
    // Momentary loudness every 100 ms: the loudest 400 ms window.
    const size_t hop = static_cast<size_t>(rate / 10);
    for (size_t at = 0; at < a.frames(); at += hop) {
        const size_t n = std::min(hop, a.frames() - at);
        inter.resize(n * channels);
        for (size_t i = 0; i < n; ++i)
            for (unsigned c = 0; c < channels; ++c) inter[i * channels + c] = a.ch[c][at + i];
        ebur128_add_frames_double(st.get(), inter.data(), n);
        double m = 0;
        // Silence comes back as minus infinity, which would otherwise pass for a reading.
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && std::isfinite(m)) maxM = std::max(maxM, m);
    }
    // A sound shorter than 400 ms: the window holds all of it and some silence, as a meter sees it.
    if (a.frames() < static_cast<size_t>(rate * 0.4)) {
        // At 48000 Hz the window is 19200 frames, so a 4800-frame sound gets 14400 silent ones.
        // They go into the same state, so the integrated figure read below covers them too.
        std::vector<double> zeros(static_cast<size_t>(rate * 0.4) * channels, 0.0);
        ebur128_add_frames_double(st.get(), zeros.data(), static_cast<size_t>(rate * 0.4) - a.frames());
        double m = 0;
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && std::isfinite(m)) maxM = std::max(maxM, m);
    }
    double gi = 0;
    if (ebur128_loudness_global(st.get(), &gi) == EBUR128_SUCCESS && std::isfinite(gi)) f.integrated = gi;
    if (std::isfinite(maxM)) f.momentaryMax = maxM;
    double tp = 0;
    for (unsigned c = 0; c < channels; ++c)
        if (ebur128_true_peak(st.get(), c, &tp) == EBUR128_SUCCESS) f.truePeakDb = std::max(f.truePeakDb, db(tp));
    f.samplePeakDb = db(a.peak());
    return f;
}

double Loudness::energyAbove(const Audio& a, double hz, int rate) {
    double all = 0, high = 0;
    // Fresh filters for each channel keep one channel's history out of the next. The energies are
    // pooled before dividing, so a louder channel weighs more, and silence gives 0.
    for (auto& c : a.ch) {
        Biquad h1(hz, 0.5411961, rate), h2(hz, 1.3065630, rate);
        for (double v : c) {
            all += v * v;
            const double y = h2.run(h1.run(v));
            high += y * y;
        }
    }
    return all > 0 ? high / all : 0;
}

}  // namespace soundgen
