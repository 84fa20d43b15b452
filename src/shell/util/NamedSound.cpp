/*
 * Plays sounds by name, one channel per name, and keeps their volumes in step with the user
 * settings. play() records each channel in playing_, and applyVolumes() goes through that map
 * again when a setting, the master volume or a running fade changes. The volume sent out is the
 * sound's own or the shared fade level, times the master volume and the switch factor.
 */
#include "shell/util/NamedSound.h"

#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Tween.h"

namespace shell {

NamedSound::NamedSound(std::string base, core::UserSettings::Kind kind)
    : base_(std::move(base)), kind_(kind), fade_(std::make_shared<Fade>()) {
    core::UserSettings::I().listen(this, [this] { applyVolumes(); });
}

NamedSound::~NamedSound() {
    // Uses peek(), since the settings may already be released by now.
    if (auto s = core::UserSettings::peek()) s->unlisten(this);
    // The tween's callbacks capture this, so the fade must end with the object.
    rt::Tween::killTweensOf(fade_.get());
    if (!rt::Runtime::exists()) return;
    auto& s = rt::Runtime::current().sound();
    for (auto& [n, p] : playing_) s.stop(p.channel);
}

int NamedSound::play(const std::string& name, int loop, float volume, double) {
    if (!rt::Runtime::exists()) return 0;
    auto& s = rt::Runtime::current().sound();
    // A negative volume means the default, which follows the fade level. A volume of 0.5 with a
    // master of 0.8 and a switch factor of 1 plays at 0.4.
    Playing p{0, volume < 0 ? 1.0f : volume, volume >= 0};
    float level = p.ownVolume ? p.volume : fade_->level;
    // Started before the old channel is stopped, so a failed start leaves the earlier sound
    // playing.
    p.channel = s.play(base_ + name, loop, level * master_ * switchFactor());
    if (!p.channel) return 0;  // no such asset: nothing plays
    // One channel per name: playing a name again restarts it.
    if (auto it = playing_.find(name); it != playing_.end() && it->second.channel != p.channel) s.stop(it->second.channel);
    playing_[name] = p;
    return p.channel;
}

void NamedSound::stop(const std::string& name, double) {
    auto it = playing_.find(name);
    if (it == playing_.end()) return;
    if (rt::Runtime::exists()) rt::Runtime::current().sound().stop(it->second.channel);
    playing_.erase(it);
}

void NamedSound::stopAllSounds() {
    if (rt::Runtime::exists())
        for (auto& [n, p] : playing_) rt::Runtime::current().sound().stop(p.channel);
    playing_.clear();
}

bool NamedSound::isPlaying(const std::string& name) const { return channelOf(name) != 0; }

int NamedSound::channelOf(const std::string& name) const {
    auto it = playing_.find(name);
    if (it == playing_.end() || !rt::Runtime::exists()) return 0;
    return rt::Runtime::current().sound().isPlaying(it->second.channel) ? it->second.channel : 0;
}

void NamedSound::setGlobalVolume(float v) {
    master_ = v;
    applyVolumes();
}

void NamedSound::applyVolumes() {
    if (!rt::Runtime::exists()) return;
    auto& s = rt::Runtime::current().sound();
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (!s.isPlaying(it->second.channel)) {
            // Sounds that ended on their own leave the map here; erase() returns the next entry,
            // so only the other branch advances.
            it = playing_.erase(it);
            continue;
        }
        float level = it->second.ownVolume ? it->second.volume : fade_->level;
        s.setVolume(it->second.channel, level * master_ * switchFactor());
        ++it;
    }
}

float NamedSound::switchFactor() const {
    // Only after the settings were released at the very end is there none: nothing plays then.
    auto s = core::UserSettings::peek();
    return s ? s->factor(kind_) : 1.0f;
}

void NamedSound::fadeTo(float target) {
    // Two tweens must not drive the same level; the new fade starts from wherever the old one
    // stopped.
    rt::Tween::killTweensOf(fade_.get());
    // Every playing sound follows the default volume while it fades.
    for (auto& [n, p] : playing_) p.ownVolume = false;
    rt::TweenVars v;
    v.ease = rt::Ease::Linear;
    v.onUpdate = [this] { applyVolumes(); };
    v.onComplete = [this] { applyVolumes(); };
    rt::Tween::toValue(fade_, &fade_->level, target, TWEEN_TIME / 1000.0, std::move(v));
}

// Fading to 0 stops no channel, so soundOn() can raise sounds that are still playing.
void NamedSound::soundOff() { fadeTo(0); }
void NamedSound::soundOn() { fadeTo(1); }

}  // namespace shell
