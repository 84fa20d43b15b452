#pragma once
#include <memory>
#include <string>

#include "contract/IZavGame.h"
#include "runtime/Payload.h"

namespace shell {

// The host screen's data: the game root the launcher built, the game's folder and its design size.
struct GameLaunchVO : rt::Payload<GameLaunchVO> {
    static constexpr const char* NAME = "GameLaunchVO";
    static constexpr const char* EVENT = "UIGame data";
    std::shared_ptr<contract::IZavGame> root;
    std::string url;
    int width = 0;
    int height = 0;
};

}  // namespace shell
