/*
 * Plays named sounds through the runtime and records what it started, so that sounds can be
 * stopped or change volume later. startSound keeps the latest channel for a name in dict;
 * startChannel returns the channel and keeps it in own; both also enter it in started and voices.
 * Completion callbacks remove a channel from these records. destory stops what is left and raises
 * the generation, which makes older callbacks return at once.
 */
#include "gamebase/utils/ISound.h"

#include <algorithm>

#include "runtime/Runtime.h"

namespace gamebase {

ISound::State& ISound::state() {
    static State s;
    return s;
}

float ISound::factor(Kind kind) {
    auto s = core::UserSettings::peek();
    return s ? s->factor(kind) : 1.0f;
}

void ISound::listenSettings() {
    // The settings of this run, read now if nobody has yet; a released and remade one needs telling again.
    auto& s = state();
    auto& settings = core::UserSettings::I();
    // The weak reference identifies the settings object last registered with, so each one is
    // listened to once.
    if (s.listening.lock() == core::UserSettings::peek()) return;
    settings.listen(&s, [] { applySwitch(); });
    s.listening = core::UserSettings::peek();
}

void ISound::track(rt::Sound::Channel ch, Kind kind) { state().voices[ch] = Voice{1.0f, kind}; }

void ISound::setChannelVolume(rt::Sound::Channel ch, float volume) {
    auto& s = state();
    auto it = s.voices.find(ch);
    if (it == s.voices.end() || !rt::Runtime::exists()) return;
    // The clamped volume is stored without the settings factor: 1.5 is kept as 1.0, and a factor
    // of 0.5 sends 0.5 to the device.
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    rt::Runtime::current().sound().setVolume(ch, it->second.volume * factor(it->second.kind));
}

void ISound::applySwitch() {
    if (!rt::Runtime::exists()) return;
    auto& snd = rt::Runtime::current().sound();
    // voices also covers channels that dict no longer names, so a settings change reaches them
    // too.
    for (auto& [ch, v] : state().voices) snd.setVolume(ch, v.volume * factor(v.kind));
}

void ISound::startSound(const std::string& name, int times, std::function<void()> completeFun, Kind kind) {
    if (!rt::Runtime::exists() || name.empty()) return;
    auto& snd = rt::Runtime::current().sound();
    if (!snd.hasAsset(name)) return;
    listenSettings();
    // The channel number is known only once play has returned, so the callback reads it through
    // this shared holder.
    auto holder = std::make_shared<rt::Sound::Channel>(0);
    const auto gen = state().generation;
    auto ch = snd.play(name, std::max(1, times), factor(kind), [name, holder, gen, fn = std::move(completeFun)] {
        auto& s = state();
        if (s.generation != gen) return;  // started by an earlier launch
        s.started.erase(*holder);
        s.voices.erase(*holder);
        // Only the entry that still holds this channel goes: a later play of the same name stays recorded.
        auto it = s.dict.find(name);
        if (it != s.dict.end() && it->second == *holder) s.dict.erase(it);
        // Runs after the records are cleared, so it can start the same name again without losing
        // the new entry.
        if (fn) fn();
    });
    if (ch == 0) return;
    *holder = ch;
    // A second play of a name takes over the entry. If channel 5 is followed by 6, dict holds 6,
    // and 5 remains in started, where destory finds it.
    state().dict[name] = ch;
    state().started.insert(ch);
    track(ch, kind);
}

void ISound::stopSound(const std::string& name) {
    auto& s = state();
    auto it = s.dict.find(name);
    if (it == s.dict.end()) return;
    auto ch = it->second;
    s.dict.erase(it);
    s.started.erase(ch);
    s.voices.erase(ch);
    if (rt::Runtime::exists()) rt::Runtime::current().sound().stop(ch);
}

rt::Sound::Channel ISound::startChannel(const std::string& name, int times, Kind kind) {
    if (!rt::Runtime::exists() || name.empty()) return 0;
    auto& snd = rt::Runtime::current().sound();
    if (!snd.hasAsset(name)) return 0;
    listenSettings();
    auto holder = std::make_shared<rt::Sound::Channel>(0);
    const auto gen = state().generation;
    // A count of 4 stays 4 and 0 becomes 1, while -3 is passed as -1; startSound instead raises
    // negative counts to 1.
    auto ch = snd.play(name, times < 0 ? -1 : std::max(1, times), factor(kind), [holder, gen] {
        auto& s = state();
        if (s.generation != gen) return;
        s.started.erase(*holder);
        s.own.erase(*holder);
        s.voices.erase(*holder);
    });
    if (ch == 0) return 0;
    *holder = ch;
    state().own[ch] = name;
    state().started.insert(ch);
    track(ch, kind);
    return ch;
}

void ISound::stopChannel(rt::Sound::Channel ch) {
    auto& s = state();
    auto it = s.own.find(ch);
    if (ch == 0 || it == s.own.end()) return;  // not ours, or over already
    s.own.erase(it);
    s.started.erase(ch);
    s.voices.erase(ch);
    if (rt::Runtime::exists()) rt::Runtime::current().sound().stop(ch);
}

void ISound::stopAllSounds(const std::vector<std::string>& filterList) {
    auto kept = [&](const std::string& n) {
        return std::find(filterList.begin(), filterList.end(), n) != filterList.end();
    };
    // Collected first, because stopSound and stopChannel erase from the maps that are being
    // walked.
    std::vector<std::string> names;
    for (auto& [n, ch] : state().dict)
        if (!kept(n)) names.push_back(n);
    for (auto& n : names) stopSound(n);
    std::vector<rt::Sound::Channel> own;
    for (auto& [ch, n] : state().own)
        if (!kept(n)) own.push_back(ch);
    for (auto ch : own) stopChannel(ch);
}

void ISound::setVolume(const std::string& name, float volume) {
    auto it = state().dict.find(name);
    if (it != state().dict.end()) setChannelVolume(it->second, volume);
}

void ISound::setAllVolume(float volume) {
    for (auto& [n, ch] : state().dict) setChannelVolume(ch, volume);
    for (auto& [ch, n] : state().own) setChannelVolume(ch, volume);
}

void ISound::destory() {
    stopAllSounds();
    auto& s = state();
    // The rest includes channels whose dict entry was taken over by a later play of the same name.
    auto rest = std::move(s.started);
    s.started.clear();
    s.own.clear();
    s.voices.clear();
    if (rt::Runtime::exists())
        for (auto ch : rest) rt::Runtime::current().sound().stop(ch);
    // Callbacks compare the number they captured with this one, so a late one neither touches the
    // next launch's records nor runs its completeFun.
    ++s.generation;
}

}  // namespace gamebase
