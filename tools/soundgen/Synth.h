#pragma once
// Gentle instruments and envelopes for the build-time sound generator.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soundgen {

constexpr int RATE = 22050;

struct Envelope {
    double attack = 0.01, decay = 0.0, sustain = 1.0, release = 0.08;
    // Level at time t of a note held for `hold` seconds (release follows the hold).
    double at(double t, double hold) const;
};

// One voice rendered into a buffer, mixed at `start` seconds; `wrap` wraps the tail around (loops).
struct Note {
    std::string instrument = "bell";
    double freq = 440, freqTo = 0;  // freqTo: glide target (0 = none)
    double start = 0, hold = 0.2;
    double volume = 0.5;
    Envelope env;
    bool envSet = false;
    double vibrato = 0;              // depth in semitones
    double lowpass = 0, lowpassTo = 0;  // noise colour (Hz)
};

class Mixer {
public:
    explicit Mixer(double seconds = 0) : buf_(static_cast<size_t>(seconds * RATE), 0.0) {}
    void add(const Note& n, bool wrap);
    std::vector<double>& samples() { return buf_; }
    void ensure(double seconds);
    // Peak to `peak`, then a soft knee so nothing clips.
    void normalize(double peak);
    void fadeEdges(double inSec, double outSec);
    // Drops the inaudible end (below `floor` of full scale), so a sound's length is what one hears:
    // the runtime reports completion after duration x repeats.
    void trimTail(double floor);

private:
    std::vector<double> buf_;
    std::mt19937 rng_{12345};
};

bool isKnownInstrument(const std::string& name);
Envelope defaultEnvelope(const std::string& instrument);
double noteFrequency(const std::string& name, bool* ok);  // "C4", "F#5", "Bb3"

bool writeWav(const std::string& path, const std::vector<double>& samples);
bool readWav(const std::string& path, std::vector<double>& samples, int& rate);

}  // namespace soundgen
