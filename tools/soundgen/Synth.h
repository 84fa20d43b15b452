#pragma once
// Gentle instruments and envelopes for the build-time sound generator.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soundgen {

// The app's mixer rate: files at this rate play without resampling.
constexpr int RATE = 44100;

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
    double pan = 0;                  // -1 left .. 1 right (stereo buffers only)
    Envelope env;
    bool envSet = false;
    double vibrato = 0;              // depth in semitones
    double vibratoHz = 5;
    double lowpass = 0, lowpassTo = 0;  // noise colour (Hz)
};

// Planar audio: one vector per channel, all the same length.
struct Audio {
    std::vector<std::vector<double>> ch;
    size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
    int channels() const { return static_cast<int>(ch.size()); }
    void scale(double g) {
        for (auto& c : ch)
            for (double& v : c) v *= g;
    }
    double peak() const;
};

class Mixer {
public:
    explicit Mixer(int channels = 1, double seconds = 0);
    void add(const Note& n, bool wrap);
    Audio& audio() { return audio_; }
    size_t frames() const { return audio_.frames(); }
    void ensure(double seconds);
    void fadeEdges(double inSec, double outSec);
    // Drops the inaudible end (below `floor` of the peak), so a sound's length is what one hears:
    // the runtime reports completion after duration x repeats.
    void trimTail(double floor);

private:
    Audio audio_;
    std::mt19937 rng_{12345};
};

// A look-ahead peak limiter for one-shot sounds: gain rides down smoothly ahead of each peak
// above `ceiling` and recovers after it, so nothing distorts the way clipping would.
void limit(Audio& a, double ceiling);

bool isKnownInstrument(const std::string& name);
Envelope defaultEnvelope(const std::string& instrument);
double noteFrequency(const std::string& name, bool* ok);  // "C4", "F#5", "Bb3"

bool writeWav(const std::string& path, const Audio& audio);
// 16-bit PCM WAV of any channel count and rate; `samples` gets channel 0.
bool readWav(const std::string& path, std::vector<double>& samples, int& rate);

}  // namespace soundgen
