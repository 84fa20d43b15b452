/*
 * Hands the window manager one factory per screen, so binding builds none of them; a screen is
 * constructed when its factory runs.
 */
#include "shell/ShellScreens.h"

#include <memory>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Runtime.h"
#include "shell/display/ui/game/UIGame.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/PlayLimit.h"
#include "shell/parents/UIRest.h"

namespace shell {

void ShellScreens::bindAll() {
    // The skin is chosen inside the factory, so it follows IOS_TYPE at that moment, not at
    // binding.
    WindowManager::bindUI("UIMap1", [] {
        auto skin = rt::Runtime::current().art().create(UIMap1::skinName(AppVO::IOS_TYPE));
        return std::make_shared<UIMap1>(skin);
    });
    WindowManager::bindUI("UIGame", [] { return std::make_shared<UIGame>(); });
    WindowManager::bindUI(PlayLimit::REST_SCREEN, [] { return std::make_shared<UIRest>(); });
}

}  // namespace shell
