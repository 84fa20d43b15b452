/*
 * Renders notes into a sample buffer, trims, fades and limits the result, and writes or reads
 * 16-bit WAV. Mixer::add turns a Note into a tone, noise or string voice, shapes it with an
 * Envelope and sums it into audio_, so overlapping notes can exceed 1 until limit or the clamp in
 * writeWav brings them down. The noisy voices draw from the shared rng_, so changing the order of
 * add calls changes their samples. trimTail and fadeEdges work on the mix as it stands, so they
 * belong after the last note.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace soundgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// Starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. Taking the fraction with
// floor keeps this right for phases of any size.
double triangle(double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    return 4 * std::abs(p - 0.5) - 1;
}
}  // namespace

// Gain at t seconds for a note held for `hold` seconds. With attack 0.05, no decay, hold 0.5 and
// release 0.12, it is full from 0.05 to 0.5, half at 0.56 and 0 from 0.62 on.
double Envelope::at(double t, double hold) const {
    if (t < 0) return 0;
    double level;
    if (t < attack) {
        // Raised-cosine attack: no click at the start.
        level = 0.5 - 0.5 * std::cos(PI * t / attack);
    } else if (decay > 0 && sustain < 1) {
        // decay is a time constant, not a duration: after that many seconds about 37% of the way
        // down to sustain is left.
        level = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    } else {
        level = 1;
    }
    if (sustain <= 0 && decay > 0) return level;  // struck: rings out whatever the hold
    if (t > hold) {
        // The lower bound keeps a release of 0 from dividing by zero.
        double r = (t - hold) / std::max(release, 1e-3);
        // The level reached at the moment of letting go, worked out again so the release starts
        // there without a jump. A note let go halfway through its attack fades from 0.5, not from
        // 1.
        double startLevel = hold < attack ? 0.5 - 0.5 * std::cos(PI * hold / attack)
                            : (decay > 0 && sustain < 1) ? sustain + (1 - sustain) * std::exp(-(hold - attack) / decay)
                                                         : 1.0;
        if (r >= 1) return 0;
        level = startLevel * (0.5 + 0.5 * std::cos(PI * r));
    }
    return level;
}

// Used by Mixer::add when a note brings no envelope of its own; an unlisted name keeps Envelope's
// defaults. A new instrument needs an entry here, one in isKnownInstrument and a branch in
// Mixer::add.
Envelope defaultEnvelope(const std::string& in) {
    Envelope e;
    if (in == "bell") e = {0.004, 0.3, 0.0, 0.6};
    else if (in == "marimba") e = {0.003, 0.1, 0.0, 0.3};
    else if (in == "pluck") e = {0.003, 0.4, 0.0, 0.3};
    else if (in == "flute") e = {0.05, 0.0, 1.0, 0.12};
    else if (in == "pad") e = {0.25, 0.0, 1.0, 0.5};
    else if (in == "bass") e = {0.01, 0.5, 0.55, 0.12};
    else if (in == "sine" || in == "triangle") e = {0.01, 0.0, 1.0, 0.08};
    else if (in == "kick") e = {0.002, 0.12, 0.0, 0.1};
    else if (in == "shaker") e = {0.004, 0.05, 0.0, 0.04};
    else if (in == "noise") e = {0.02, 0.0, 1.0, 0.15};
    else if (in == "engine") e = {0.05, 0.0, 1.0, 0.05};
    return e;
}

// Mixer::add doesn't reject an unknown name but mixes in silence, so a misspelling has to be
// caught here.
bool isKnownInstrument(const std::string& in) {
    static const char* names[] = {"bell", "marimba", "pluck", "flute", "pad", "bass", "sine", "triangle", "kick",
                                  "shaker", "noise", "engine"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return in == n; });
}

// Equal temperament with A4 at 440 Hz. "C#4" gives semitone 1 and octave 4, so number 61 and about
// 277.2 Hz. Malformed names return 0 with *ok false; ok must not be null.
double noteFrequency(const std::string& s, bool* ok) {
    *ok = false;
    if (s.size() < 2) return 0;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G from C
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    // Also guards the index into base.
    if (l < 'A' || l > 'G') return 0;
    int semi = base[l - 'A'];
    size_t i = 1;
    // A 'b' counts as a flat only in second place, so "Bb3" is B lowered by one. semi may leave
    // 0..11: "Cb4" has -1 and comes out as the same pitch as "B3".
    if (s[i] == '#') ++semi, ++i;
    else if (s[i] == 'b') --semi, ++i;
    if (i >= s.size()) return 0;
    char* end = nullptr;
    long octave = std::strtol(s.c_str() + i, &end, 10);
    // Text after the number, or no number at all, leaves end short of the terminator.
    if (*end != '\0' || octave < 0 || octave > 8) return 0;
    int midi = static_cast<int>((octave + 1) * 12 + semi);
    *ok = true;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Audio::peak() const {
    double m = 0;
    for (auto& c : ch)
        for (double v : c) m = std::max(m, std::abs(v));
    return m;
}

Mixer::Mixer(int channels, double seconds) {
    audio_.ch.assign(static_cast<size_t>(std::max(1, channels)),
                     std::vector<double>(static_cast<size_t>(seconds * RATE), 0.0));
}

// Only ever lengthens the buffer: mixed samples stay and the new ones are silent. Rounding up
// covers a fraction of a frame at the end.
void Mixer::ensure(double seconds) {
    size_t n = static_cast<size_t>(std::ceil(seconds * RATE));
    if (audio_.frames() < n)
        for (auto& c : audio_.ch) c.resize(n, 0.0);
}

// With wrap the buffer keeps its length and whatever runs past the end is added at the beginning,
// so a loop carries its own tails; without it the buffer grows to fit. n.start must not be
// negative, since it becomes an unsigned index.
void Mixer::add(const Note& n, bool wrap) {
    const Envelope env = n.envSet ? n.env : defaultEnvelope(n.instrument);
    // Percussive voices end when their decay has died away; held ones after hold + release.
    double length = n.hold + env.release;
    if (env.sustain <= 0 && env.decay > 0) length = env.attack + env.decay * 5;  // e^-5: below hearing in the mix
    // Leaves at least 10 ms after the attack, however short the hold.
    length = std::max(length, env.attack + 0.01);
    const size_t count = static_cast<size_t>(length * RATE);
    const size_t first = static_cast<size_t>(n.start * RATE);
    if (!wrap) ensure(n.start + length);
    const size_t frames = audio_.frames();
    if (frames == 0) return;
    const bool stereo = audio_.channels() == 2;
    // Balance: the centre keeps full level in both channels.
    const double p = std::clamp(n.pan, -1.0, 1.0);
    // Pan 0 gives 1 on both sides, 0.5 gives about 0.54 left and 1 right, and 1 silences the left.
    const double gainL = std::min(1.0, std::sqrt(2.0) * std::cos((p + 1) * PI / 4));
    const double gainR = std::min(1.0, std::sqrt(2.0) * std::sin((p + 1) * PI / 4));

    // Phases count cycles and are summed sample by sample, so a changing frequency bends the wave
    // without a jump. phase2 runs 0.3% faster, about 5 cents sharp.
    double phase = 0, phase2 = 0;
    double lp = 0, lp2 = 0, lpR = 0, prevWhite = 0;
    // Karplus-Strong string for the pluck: a short noise burst in a damped delay line.
    std::vector<double> ks;
    size_t ksPos = 0;
    if (n.instrument == "pluck") {
        // The line holds one period in whole samples: at a rate of 48000, 440 Hz needs 109. Pitch
        // is fixed here, so glide and vibrato don't reach this voice. At least two samples are
        // needed to average neighbours.
        ks.resize(std::max<size_t>(2, static_cast<size_t>(RATE / n.freq)));
        std::uniform_real_distribution<double> u(-1, 1);
        double smooth = 0;
        for (auto& v : ks) v = smooth = 0.5 * smooth + 0.5 * u(rng_);
    }
    std::uniform_real_distribution<double> white(-1, 1);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double f = n.freq;
        if (n.freqTo > 0) {
            // The glide ends with the hold and stays at freqTo through the release. Halfway from
            // 200 to 800 Hz it is at 400.
            double k = std::clamp(t / std::max(n.hold, 1e-3), 0.0, 1.0);
            f = n.freq * std::pow(n.freqTo / n.freq, k);  // exponential glide sounds even
        }
        // Depth is in semitones and grows to its full size over the first 150 ms.
        if (n.vibrato > 0)
            f *= std::pow(2.0, n.vibrato / 12.0 * std::sin(2 * PI * n.vibratoHz * t) * std::min(1.0, t / 0.15));
        phase += f / RATE;
        phase2 += f * 1.003 / RATE;
        double v = 0, right = 0;
        bool own = false;  // the instrument sets its own right channel
        const std::string& in = n.instrument;
        if (in == "sine") {
            v = std::sin(2 * PI * phase);
        } else if (in == "triangle") {
            v = triangle(phase);
        } else if (in == "bell") {
            // Soft glockenspiel: fundamental, an octave and a quiet inharmonic shimmer that fades first.
            v = std::sin(2 * PI * phase) + 0.35 * std::sin(4 * PI * phase) * std::exp(-t * 6) +
                0.12 * std::sin(2 * PI * 2.76 * phase) * std::exp(-t * 10);
            v /= 1.3;
        } else if (in == "marimba") {
            v = std::sin(2 * PI * phase) + 0.25 * std::sin(2 * PI * 4 * phase) * std::exp(-t * 30);
        } else if (in == "flute") {
            v = std::sin(2 * PI * phase) + 0.18 * std::sin(4 * PI * phase) + 0.05 * std::sin(6 * PI * phase);
            // Breath: noise kept under 3 kHz, so it sighs rather than hisses.
            lp2 += (1 - std::exp(-2 * PI * 3000.0 / RATE)) * (white(rng_) - lp2);
            v += 0.04 * lp2;
            v /= 1.2;
        } else if (in == "pad") {
            // Two detuned triangles; in stereo each side gets its own, which makes the pad wide.
            const double a = triangle(phase), b = triangle(phase2);
            // One-pole low-pass: each sample moves lp this share of the way to the input, and a
            // higher cutoff gives a larger share. The other filters in this loop use the same
            // formula.
            const double cut = 1 - std::exp(-2 * PI * 1400.0 / RATE);
            lp += cut * ((stereo ? 0.7 * a + 0.3 * b : 0.5 * a + 0.5 * b) - lp);
            lpR += cut * (0.3 * a + 0.7 * b - lpR);
            v = lp * 1.6;
            right = lpR * 1.6;
            // In mono v alone is used, which is why the mix above then takes equal parts of both
            // triangles.
            own = stereo;
        } else if (in == "bass") {
            v = 0.8 * std::sin(2 * PI * phase) + 0.3 * triangle(phase);
            lp += (1 - std::exp(-2 * PI * 900.0 / RATE)) * (v - lp);
            v = lp;
        } else if (in == "pluck") {
            size_t next = (ksPos + 1) % ks.size();
            v = ks[ksPos];
            // The played sample goes back averaged with its neighbour and slightly damped, to be
            // heard one period later. Averaging weakens high harmonics most, so the tone dulls as
            // it fades.
            ks[ksPos] = 0.996 * 0.5 * (ks[ksPos] + ks[next]);
            ksPos = next;
        } else if (in == "kick") {
            double kf = 50 + 90 * std::exp(-t * 30);
            phase2 += kf / RATE;
            v = std::sin(2 * PI * phase2);
        } else if (in == "shaker") {
            // High-passed noise, softened above 6 kHz so it ticks rather than hisses.
            double w = white(rng_);
            lp += (1 - std::exp(-2 * PI * 6000.0 / RATE)) * (w - prevWhite - lp);
            prevWhite = w;
            v = lp;
        } else if (in == "noise") {
            // Low-passed noise, the cutoff gliding from lowpass to lowpassTo (whooshes, splashes).
            double cut = n.lowpass > 0 ? n.lowpass : 1500;
            // This glide spans the whole voice, not just the hold. From 400 to 6400 Hz it passes
            // 1600 halfway.
            if (n.lowpassTo > 0) cut = cut * std::pow(n.lowpassTo / cut, std::clamp(t / std::max(length, 1e-3), 0.0, 1.0));
            double a = 1 - std::exp(-2 * PI * cut / RATE);
            lp += a * (white(rng_) - lp);
            // A second identical stage makes the roll-off twice as steep.
            lp2 += a * (lp - lp2);
            v = lp2 * 2.5;
        } else if (in == "engine") {
            // A purr: ten harmonics falling gently (most of the energy sits well above 250 Hz, so a
            // small speaker carries it), pulsed twice a turn like cylinders firing.
            static const double amp[] = {0.5, 0.8, 1.0, 0.9, 0.75, 0.6, 0.45, 0.33, 0.22, 0.14};
            // The k * 0.7 offsets keep the harmonics from all starting at zero together.
            for (int k = 0; k < 10; ++k) v += amp[k] * std::sin(2 * PI * (k + 1) * phase + k * 0.7);
            v *= (0.8 + 0.2 * std::sin(2 * PI * phase / 2)) / 3.2;
        }
        // A struck envelope is still at about 0.7% when the voice ends after five decays, so the
        // last 10 ms are ramped down.
        double tail = std::min(1.0, static_cast<double>(count - i) / (0.01 * RATE));  // no click at the cut
        double g = env.at(t, n.hold) * n.volume * tail;
        size_t idx = first + i;
        if (wrap) idx %= frames;
        else if (idx >= frames) break;
        if (stereo) {
            audio_.ch[0][idx] += v * g * gainL;
            audio_.ch[1][idx] += (own ? right : v) * g * gainR;
        } else {
            audio_.ch[0][idx] += v * g;
        }
    }
}

// floor is relative to the peak: with 0.001 and a peak of 0.5, trailing frames below 0.0005 in all
// channels go. In a silent mix the limit is 0, no frame is below it and the length stays. At least
// one frame is kept.
void Mixer::trimTail(double floor) {
    const double limit = floor * audio_.peak();
    size_t last = audio_.frames();
    auto quiet = [&](size_t i) {
        for (auto& c : audio_.ch)
            if (std::abs(c[i]) >= limit) return false;
        return true;
    };
    while (last > 0 && quiet(last - 1)) --last;
    const size_t keep = std::max<size_t>(1, std::min(audio_.frames(), last + static_cast<size_t>(0.01 * RATE)));
    for (auto& c : audio_.ch) c.resize(keep);
    // Fades over the same 10 ms that were kept after the last loud frame, so that frame isn't
    // dimmed unless the buffer ended sooner.
    fadeEdges(0, 0.01);
}

// Linear ramps that bring the very first and last samples to 0. A length of 0 skips its loop, and
// with it the division; ramps longer than the sound are cut to it, and where both overlap their
// gains multiply.
void Mixer::fadeEdges(double inSec, double outSec) {
    const size_t n = audio_.frames();
    size_t in = std::min(n, static_cast<size_t>(inSec * RATE));
    size_t out = std::min(n, static_cast<size_t>(outSec * RATE));
    for (auto& c : audio_.ch) {
        for (size_t i = 0; i < in; ++i) c[i] *= static_cast<double>(i) / in;
        for (size_t i = 0; i < out; ++i) c[n - 1 - i] *= static_cast<double>(i) / out;
    }
}

void limit(Audio& a, double ceiling) {
    const size_t n = a.frames();
    if (n == 0 || a.peak() <= ceiling) return;
    std::vector<double> need(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double m = 0;
        for (auto& c : a.ch) m = std::max(m, std::abs(c[i]));
        if (m > ceiling) need[i] = ceiling / m;
    }
    // Minimum over +-W, then its average over +-W: at a peak every averaged value is at most the
    // gain that peak needs, and the gain moves as a smooth ramp around it.
    const size_t w = static_cast<size_t>(0.005 * RATE);
    std::vector<double> low(n), gain(n);
    for (size_t i = 0; i < n; ++i) {
        double m = 1;
        // Testing i > w first keeps the unsigned subtraction from wrapping round near the start.
        for (size_t j = i > w ? i - w : 0; j <= std::min(n - 1, i + w); ++j) m = std::min(m, need[j]);
        low[i] = m;
    }
    double sum = 0;
    // A running sum saves adding up the window again for each frame. Near the ends the window is
    // cut short, and dividing by hi - lo follows its true size.
    size_t lo = 0, hi = 0;  // window [lo, hi)
    for (size_t i = 0; i < n; ++i) {
        const size_t wantLo = i > w ? i - w : 0, wantHi = std::min(n, i + w + 1);
        while (hi < wantHi) sum += low[hi++];
        while (lo < wantLo) sum -= low[lo++];
        gain[i] = sum / static_cast<double>(hi - lo);
    }
    for (auto& c : a.ch)
        for (size_t i = 0; i < n; ++i) c[i] *= gain[i];
}

bool writeWav(const std::string& path, const Audio& audio) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Writing byte by byte, lowest first, gives WAV's little-endian order on any machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    const std::uint16_t channels = static_cast<std::uint16_t>(audio.channels());
    const std::uint32_t bytes = static_cast<std::uint32_t>(audio.frames() * channels * 2);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 1000 stereo frames are 4000 data bytes, so
    // 4036 here.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(channels); u32(RATE); u32(RATE * 2 * channels); u16(static_cast<std::uint16_t>(2 * channels)); u16(16);
    out << "data";
    u32(bytes);
    for (size_t i = 0; i < audio.frames(); ++i)
        for (auto& c : audio.ch) {
            // Clamped before scaling, since a value beyond 16 bits would wrap round to the
            // opposite sign.
            long s = std::lround(std::clamp(c[i], -1.0, 1.0) * 32767.0);
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
        }
    return static_cast<bool>(out);
}

// Reads 16-bit WAV and keeps the first channel only. The format chunk must come before the data,
// and chunks of other kinds are skipped. samples stays untouched unless a data chunk is accepted.
bool readWav(const std::string& path, std::vector<double>& samples, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), {});
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return false;
    // Neither reader checks bounds, so the callers below test the length first.
    auto u32 = [&](size_t o) { std::uint32_t v = 0; for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[o + i]); return v; };
    auto u16 = [&](size_t o) { return static_cast<std::uint16_t>(static_cast<unsigned char>(d[o]) | static_cast<unsigned char>(d[o + 1]) << 8); };
    size_t pos = 12;
    int channels = 0, bits = 0;
    rate = 0;
    while (pos + 8 <= d.size()) {
        std::string id = d.substr(pos, 4);
        std::uint32_t size = u32(pos + 4);
        size_t body = pos + 8;
        if (id == "fmt " && body + 16 <= d.size()) {
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data") {
            if (bits != 16 || channels < 1) return false;
            // espeak-ng writes a streaming header whose data size is unknown: take the rest of the file.
            size_t end = (size == 0 || size == 0xffffffffu || body + size > d.size()) ? d.size() : body + size;
            samples.clear();
            // Steps by whole frames and drops an incomplete last one. Dividing by 32768 maps the
            // lowest value to exactly -1, so a 1.0 saved by writeWav returns as 32767/32768.
            for (size_t o = body; o + 2 * channels <= end; o += 2 * channels)
                samples.push_back(static_cast<std::int16_t>(u16(o)) / 32768.0);
            return rate > 0;
        }
        // Chunks start at even offsets: a size of 5 is followed by one padding byte, so 6 are
        // skipped.
        pos = body + size + (size & 1);
    }
    return false;
}

}  // namespace soundgen
