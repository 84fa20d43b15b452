#pragma once
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"
#include "shell/display/ui/map/MapVO.h"

namespace shell {

// Where the robot stands before any game has been played. The door and its tap area stay hidden.
class Door : public UIBase {
public:
    Door(std::shared_ptr<rt::DisplayObject> skin, std::shared_ptr<rt::DisplayObject> hot, const MapVO& cell);
    std::string className() const override { return "Door"; }

    MapVO mapVO;
    std::shared_ptr<rt::DisplayObject> hot;
};

}  // namespace shell
