#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Sound by asset name (files <assetDir>/sound/<name>.wav|.ogg). A name without an asset plays
// nothing and reports nothing. Completion is reported when a channel ends by itself, never on stop.
// Headless, completion comes from the virtual clock (duration × repeats), so runs stay deterministic.
// WAV files are loaded whole (effects, voices); Ogg files are music, streamed through SDL_mixer's
// one music stream: the latest started is the one heard.
class Sound {
public:
    static constexpr int kMixRate = 44100;  // files at this rate play without resampling
    static constexpr int kMixChannels = 2;
    static constexpr int kMusicFadeInMs = 50;
    // Headroom on every channel (-3 dB), so the fullest stack a game plays (its music, three
    // engines and a loud effect on their peak) stays under full scale.
    static constexpr float kBusGain = 0.7f;
    // The mixer's volume (0..MIX_MAX_VOLUME) for a play's volume under the master volume.
    static int mixerVolume(float volume, float master);
    // Sample rate in a WAV or Ogg Vorbis header; 0 when unreadable.
    static int fileRate(const std::string& path);

    using Channel = int;  // 0 = nothing played
    struct PlayRecord {
        std::string name;
        int loops;
        float volume;
        double startMs;
    };

    explicit Sound(const std::string& soundDir, bool headless);
    ~Sound();
    Channel play(const std::string& name, int loops = 1 /* -1 endless */, float volume = 1,
                 std::function<void()> onComplete = {});
    void stop(Channel c);
    void stopAll();
    void setVolume(Channel c, float v);
    float volume(Channel c) const;
    bool isPlaying(Channel c) const;
    void setMasterVolume(float v);
    float masterVolume() const;
    bool hasAsset(const std::string& name) const;
    double durationMs(const std::string& name) const;  // 0 when unknown

    // Where play() takes its start time (the runtime's clock); without one, the last poll's time.
    void setTimeSource(std::function<double()> now);
    bool mixerOpen() const;  // false headless or when the audio device did not open (bookkeeping only)

    void poll(double nowMs);  // runtime loop: completions
    // Decoded sounds that are not playing go (a screen that used them was left); asked for again,
    // they are decoded again.
    void releaseIdle();
    // Sound files may have arrived since (the browser fetches them after the start): names looked for
    // and not found are looked for again at their next play.
    void rescan();
    std::size_t decodedBytes() const;
    const std::vector<PlayRecord>& history() const;  // every play, for tests and the debug console
    std::vector<std::string> playingNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<double()> timeSource_;
};

}  // namespace rt
