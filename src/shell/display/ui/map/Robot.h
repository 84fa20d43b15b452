#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"
#include "shell/display/ui/UIBase.h"
#include "shell/display/ui/map/MapVO.h"

namespace rt { class Container; class Clip; class DisplayObject; }

namespace shell {

class MapRange;

// The walker of the map, on the drawn clip `man2`: one frame per direction, each with its walk
// cycle `st_mc` (frame 1 standing). It walks cell centre to cell centre at a fixed speed and keeps
// the objects around it depth-sorted by y. Taken from the global pool at every showing of a map.
class Robot : public UIBase {
public:
    static constexpr float SPEED = 15;        // pixels per frame
    static constexpr float HEAD_MARGIN = 4;   // the least room above the robot's head, in map pixels

    Robot();
    ~Robot() override;
    std::string className() const override { return "Robot"; }

    // Stands on the centre of `cell`, facing down, among the present children of `container`.
    void init(const std::shared_ptr<rt::Container>& container, const std::shared_ptr<MapRange>& range, const MapVO& cell);
    // Walks the cells in order (the first is the robot's own when there are several).
    void run(const std::vector<MapVO>& path);
    // Stops on the cell being walked to and reports the arrival.
    void stopRun();
    MapVO curIndex() const;
    bool walking() const { return !pathList.empty(); }
    const std::string& direction() const { return direction_; }
    void setDirection(const std::string& d);
    void dispose() override;
    void update() override;

    std::vector<MapVO> pathList;
    int pathLength = 0;
    int curStep = 0;
    rt::Point targetPoint;
    float vx = 0, vy = 0;

private:
    void aim(int k);
    void arrive(const MapVO& cell);
    void stand();
    void sortDepth();
    void keepHeadOnScreen();
    std::shared_ptr<rt::Clip> walkCycle() const;

    std::weak_ptr<MapRange> range_;
    std::vector<std::weak_ptr<rt::DisplayObject>> objectList_;
    std::string direction_ = "down";
};

}  // namespace shell
