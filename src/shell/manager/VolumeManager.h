#pragma once
#include "shell/util/NamedSound.h"
#include "core/Single.h"

namespace shell {

// Music: resources "sound_b_" + name ("bg1" is map 1's music), under the music switch.
class VolumeManager : public NamedSound, public core::Single<VolumeManager> {
public:
    VolumeManager() : NamedSound("sound_b_", core::UserSettings::Kind::Music) {}
};

}  // namespace shell
