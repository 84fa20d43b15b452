/*
 * Ties a button to one stored sound setting. A tap writes the opposite value and draws nothing
 * itself; the settings listener then runs show(), so taps and outside changes share one path to
 * state_mc.
 */
#include "shell/display/ui/box/SoundToggle.h"

#include "runtime/Clip.h"
#include "runtime/PointerEvent.h"

namespace shell {

SoundToggle::SoundToggle(std::shared_ptr<rt::DisplayObject> skin) : TouchScreenButton(std::move(skin)) {
    state_mc = skinChildAs<rt::Clip>("state_mc");
    addEventListener(
        rt::PointerEvent::CLICK, [this](rt::Event&) { core::UserSettings::I().set(kind_, !isOn()); }, false, 0, this);
    // The switch may also change elsewhere (another box instance): follow it.
    core::UserSettings::I().listen(this, [this] { show(); });
}

SoundToggle::~SoundToggle() {
    // The listener captures this; peek() can return null, and then there is nothing to withdraw
    // from.
    if (auto s = core::UserSettings::peek()) s->unlisten(this);
}

void SoundToggle::bind(core::UserSettings::Kind kind) {
    kind_ = kind;
    show();
}

bool SoundToggle::isOn() const {
    auto s = core::UserSettings::peek();
    // Without settings a sound counts as on, giving frame 1.
    return s ? s->on(kind_) : true;
}

void SoundToggle::show() {
    if (state_mc) state_mc->gotoAndStop(isOn() ? 1 : 2);
}

void SoundToggle::destory() {
    if (destoryed) return;
    if (auto s = core::UserSettings::peek()) s->unlisten(this);
    removeEventListenersOf(this);
    TouchScreenButton::destory();
}

}  // namespace shell
