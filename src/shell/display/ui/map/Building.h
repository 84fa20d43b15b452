#pragma once
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"
#include "shell/display/ui/map/MapVO.h"

namespace shell {

// One building of the map on its art `b<id>` (frame 1 normal, frame 2 selected), with its tap area
// `c<id>`, which is made invisible but still takes presses.
class Building : public UIBase {
public:
    Building(std::shared_ptr<rt::DisplayObject> skin, std::shared_ptr<rt::DisplayObject> hot, int number, const MapVO& cell);
    std::string className() const override { return "Building"; }

    int id = 0;
    MapVO mapVO;
    std::shared_ptr<rt::DisplayObject> hot;

    void init() { setStatus(1); }
    int status() const { return status_; }
    void setStatus(int s);  // 1 normal, 2 selected

private:
    int status_ = 0;
};

}  // namespace shell
