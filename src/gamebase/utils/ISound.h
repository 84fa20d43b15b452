#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "runtime/Sound.h"

namespace gamebase {

// The framework's sound player: plays assets by name through rt::Sound and remembers, per name,
// the channel started last (`dict`). A name without an asset plays nothing and reports nothing.
// Every channel is music (a game's background loop) or an effect (everything else, title voices
// included); it plays at its volume × the player's switch for its kind, so a switched-off kind stays
// silent whatever volume the game sets, and keeps its timing (completions still arrive).
class ISound {
public:
    using Kind = core::UserSettings::Kind;
    static void startSound(const std::string& name, int times = 1, std::function<void()> completeFun = {},
                           Kind kind = Kind::Effects);
    static void stopSound(const std::string& name);
    static void stopAllSounds(const std::vector<std::string>& filterList = {});
    static void setVolume(const std::string& name, float volume);
    static void setAllVolume(float volume);
    // A channel of the caller's own, for elements that each play the same name at once (every car
    // its engine loop): not recorded under the name, so playing it again does not take over another
    // element's channel. times < 0 loops until stopped. Returns 0 when nothing plays. Own channels
    // are stopped by stopChannel, by stopAllSounds (unless their name is filtered) and by destory(),
    // and setAllVolume reaches them.
    static rt::Sound::Channel startChannel(const std::string& name, int times = 1, Kind kind = Kind::Effects);
    static void stopChannel(rt::Sound::Channel ch);
    static const std::map<rt::Sound::Channel, std::string>& channels() { return state().own; }
    // Stops every sound this player started (recorded or not) and drops pending completions.
    static void destory();
    static const std::map<std::string, rt::Sound::Channel>& dict() { return state().dict; }

    // The switch changed: every channel of this player at its volume × the new factor.
    static void applySwitch();

private:
    struct Voice {
        float volume = 1;  // as the game set it, before the switch
        Kind kind = Kind::Effects;
    };
    static void listenSettings();
    static void track(rt::Sound::Channel ch, Kind kind);
    static void setChannelVolume(rt::Sound::Channel ch, float volume);
    static float factor(Kind kind);
    struct State {
        std::map<std::string, rt::Sound::Channel> dict;
        std::set<rt::Sound::Channel> started;  // every channel still playing, recorded or not
        std::map<rt::Sound::Channel, std::string> own;  // startChannel's, by channel
        std::map<rt::Sound::Channel, Voice> voices;  // every channel in `started`
        std::weak_ptr<core::UserSettings> listening;  // the settings told to call applySwitch
        std::uint64_t generation = 1;
    };
    static State& state();
};

}  // namespace gamebase
