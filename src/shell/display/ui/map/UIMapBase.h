#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/display/ui/map/MapVO.h"
#include "shell/util/AStar.h"

namespace rt { class Container; class Shape; }

namespace shell {

class Arrow;
class Building;
class Door;
class MapRange;
class Robot;
class TouchScreenButton;

// A map screen: a drawn landscape with buildings over a walkable range, and a robot that walks
// where the player presses. Reaching a building asks the subclass to open its game.
class UIMapBase : public UISubLevel {
public:
    UIMapBase(std::shared_ptr<rt::DisplayObject> skin, int map, int rows, int cols);
    ~UIMapBase() override;

    void show(int showType, std::function<void()> callBack) override;
    void dispose() override;
    void destory() override;
    bool isMapScreen() const override { return true; }
    // The map's ground continued beside and above and below its art.
    void fitBackdrop() override;
    // The ground's gradient in the map art, top to bottom (tools/art/map_svg.py, map_grass).
    static constexpr std::uint32_t GROUND_TOP = 0xa9e585, GROUND_BOTTOM = 0x7ccf5a;
    static constexpr int GROUND_BANDS = 48;  // steps of about one colour level: they read as the gradient

    // Opens the game of building `id`.
    virtual void checkBuilding(int id) = 0;
    // The robot's cell at a showing.
    virtual MapVO startIndex() const = 0;

    std::shared_ptr<TouchScreenButton> setting_btn;
    std::shared_ptr<rt::Container> containerObject;
    std::shared_ptr<Arrow> arrow;
    int mapID = 0;
    std::shared_ptr<Door> door;
    std::shared_ptr<Robot> robot;
    int buildingID = 0;  // the walk's building, 0 for open ground
    int row = 0, col = 0;
    std::shared_ptr<MapRange> range;
    std::optional<AStar> aStar;
    std::vector<std::shared_ptr<Building>> buildingList;  // in id order

    // The press handlers, public so a script or test can drive the map as a finger would.
    void pressGround(rt::Point mapPoint);
    void pressBuilding(int id);
    void pressSetting();

protected:
    // Registers building `id` on art "b<id>" in `artIn` and tap area "c<id>" in `hotIn`.
    void setBuilding(int id, const std::shared_ptr<rt::Container>& artIn, const std::shared_ptr<rt::Container>& hotIn,
                     int row, int col);
    void setDoor(const std::shared_ptr<rt::Container>& artIn, const std::shared_ptr<rt::Container>& hotIn, int row,
                 int col);
    std::shared_ptr<rt::Container> skinContainer() const;

private:
    void walkTo(rt::Point goal);
    void resetBuildings();
    void onReach();
    void listenPresses(bool on);
    rt::ListenerId settingId_ = 0;
};

}  // namespace shell
