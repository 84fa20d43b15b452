/*
 * Hides both objects through visible, where Building only sets its tap area's alpha to 0.
 */
#include "shell/display/ui/map/Door.h"

namespace shell {

Door::Door(std::shared_ptr<rt::DisplayObject> skin, std::shared_ptr<rt::DisplayObject> hotArea, const MapVO& cell)
    : UIBase(std::move(skin)), mapVO(cell), hot(std::move(hotArea)) {
    if (content) content->visible = false;
    if (hot) hot->visible = false;
}

}  // namespace shell
