#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/UserSettings.h"

namespace shell {

// A sound manager over the runtime's sound by resource name: `base` + the given name. Volumes are
// the manager's own: a channel plays at (its volume or the default volume) × the master volume ×
// the player's switch for the manager's kind (music or effects).
class NamedSound {
public:
    NamedSound(std::string base, core::UserSettings::Kind kind);
    virtual ~NamedSound();
    static constexpr double TWEEN_TIME = 1000;  // ms, fade of soundOff / soundOn

    const std::string& base() const { return base_; }
    // loop -1 repeats without end; volume -1 takes the default volume; len (a start offset) is not
    // supported by the runtime's sound and is ignored.
    int play(const std::string& name, int loop = 1, float volume = -1, double len = 0);
    void stop(const std::string& name, double len = 0);
    void stopAllSounds();
    void soundOff();
    void soundOn();
    void setGlobalVolume(float v);
    float globalVolume() const { return master_; }
    core::UserSettings::Kind kind() const { return kind_; }
    float defaultVolume() const { return fade_->level; }
    bool isPlaying(const std::string& name) const;
    int channelOf(const std::string& name) const;  // 0 when not playing

private:
    struct Playing {
        int channel;
        float volume;  // its own volume, before default and master
        bool ownVolume;
    };
    struct Fade {
        float level = 1;  // the default volume, animated by soundOff / soundOn
    };
    void applyVolumes();
    void fadeTo(float target);
    float switchFactor() const;
    std::string base_;
    core::UserSettings::Kind kind_;
    float master_ = 1;
    std::map<std::string, Playing> playing_;
    std::shared_ptr<Fade> fade_;
};

}  // namespace shell
