#pragma once
#include <array>
#include <string_view>

namespace shell {

// Names the map's two background tracks so the sound build keeps them.
class ZavLib {
public:
    static constexpr std::array<std::string_view, 2> SOUNDS = {"sound_b_bg1", "sound_b_bg2"};
};

}  // namespace shell
