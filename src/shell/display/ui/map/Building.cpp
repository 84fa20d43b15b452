/*
 * Shows a building's status as a frame of its art and makes its tap area transparent without
 * removing it.
 */
#include "shell/display/ui/map/Building.h"

#include "runtime/Clip.h"

namespace shell {

Building::Building(std::shared_ptr<rt::DisplayObject> skin, std::shared_ptr<rt::DisplayObject> hotArea, int number,
                   const MapVO& cell)
    : UIBase(std::move(skin)), id(number), mapVO(cell), hot(std::move(hotArea)) {
    if (hot) hot->alpha = 0;
}

void Building::setStatus(int s) {
    // status_ starts at 0, so the first init() still moves the clip to frame 1.
    if (s == status_) return;
    status_ = s;
    if (auto clip = mc()) clip->gotoAndStop(s);
}

}  // namespace shell
