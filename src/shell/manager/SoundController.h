#pragma once
#include <string>

#include "shell/util/NamedSound.h"
#include "core/Single.h"

namespace shell {

// Interface sounds: resources "sound_" + name ("change_page" after each screen change), under the
// effects switch.
class SoundController : public NamedSound, public core::Single<SoundController> {
public:
    static inline const std::string SOUND_BASE_URL = "sound_";
    SoundController() : NamedSound(SOUND_BASE_URL, core::UserSettings::Kind::Effects) {}
    static SoundController& instance() { return I(); }
};

}  // namespace shell
