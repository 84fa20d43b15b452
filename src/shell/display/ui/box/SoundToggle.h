#pragma once
#include <memory>

#include "core/UserSettings.h"
#include "shell/kest/myTools/TouchScreenButton.h"

namespace rt { class Clip; }

namespace shell {

// A switch of the settings box for one kind of sound (music or effects): a tap turns it over and the
// player's settings keep it. Its skin is a button (frames up, pressed, disabled) with a child
// `state_mc` on frame 1 while the kind plays and frame 2 while it is off.
class SoundToggle : public TouchScreenButton {
public:
    explicit SoundToggle(std::shared_ptr<rt::DisplayObject> skin);
    ~SoundToggle() override;
    std::string className() const override { return "SoundToggle"; }

    // Which switch this is; shows its state at once.
    void bind(core::UserSettings::Kind kind);
    bool isOn() const;
    void destory() override;

private:
    void show();
    core::UserSettings::Kind kind_ = core::UserSettings::Kind::Music;
    std::shared_ptr<rt::Clip> state_mc;
};

}  // namespace shell
