/*
 * Supplies the first map's grid size, building cells and door cell for the device kind, and opens
 * a game when the base class reports a building reached. The constructor passes the grid size to
 * the base, then places buildings and door on the skin's art. The current game id in GameVO links
 * the two directions: checkBuilding() writes it, and startIndex() reads it to choose the robot's
 * cell at the next showing.
 */
#include "shell/display/ui/map/UIMap1.h"

#include "runtime/Container.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/manager/LoadGameManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/display/ui/map/Building.h"
#include "shell/display/ui/map/Door.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/vo/GameVO.h"

namespace shell {

const UIMap1::Layout& UIMap1::layout(unsigned deviceKind) {
    static const Layout kinds[3] = {
        // The top rows stay clear of buildings: the house banner shows there.
        {27, 51, {MapVO(8, 40), MapVO(9, 28), MapVO(24, 15), MapVO(16, 15), MapVO(10, 13), MapVO(18, 29), MapVO(19, 48)},
         MapVO(25, 23)},
        {15, 32, {MapVO(4, 24), MapVO(4, 17), MapVO(14, 9), MapVO(8, 8), MapVO(5, 6), MapVO(11, 18), MapVO(12, 30)},
         MapVO(7, 29)},
        {15, 38, {MapVO(4, 29), MapVO(4, 21), MapVO(14, 11), MapVO(9, 11), MapVO(6, 8), MapVO(11, 21), MapVO(13, 34)},
         MapVO(8, 35)},
    };
    // Kinds 1 to 3 map to entries 0 to 2; 0 or anything above 3 falls back to entry 0.
    return kinds[deviceKind >= 1 && deviceKind <= 3 ? deviceKind - 1 : 0];
}

const char* UIMap1::skinName(unsigned deviceKind) {
    switch (deviceKind) {
        case 2: return "ui_map1_ip4";
        case 3: return "ui_map1_ip5";
        default: return "ui_map1";
    }
}

UIMap1::UIMap1(std::shared_ptr<rt::DisplayObject> skin)
    : UIMapBase(std::move(skin), 1, layout(AppVO::IOS_TYPE).rows, layout(AppVO::IOS_TYPE).cols) {
    // Runs after the base constructor, which has found containerObject in the skin.
    initBuildings();
}

void UIMap1::initBuildings() {
    const Layout& l = layout(AppVO::IOS_TYPE);
    auto s = skinContainer();
    // Buildings 3, 4, 6 and 7 stand among the walkers; 1, 2 and 5 lie in the skin behind them.
    for (int id = 1; id <= 7; ++id) {
        const bool among = id == 3 || id == 4 || id == 6 || id == 7;
        const MapVO& c = l.buildings[static_cast<std::size_t>(id - 1)];
        // The tap areas all come from the skin itself, even when the art stands among the walkers.
        setBuilding(id, among ? containerObject : s, s, c.row, c.col);
    }
    setDoor(containerObject, s, l.door.row, l.door.col);
}

MapVO UIMap1::startIndex() const {
    const int id = GameVO::I().curGameID;
    // An id outside the list, or one whose art was not found, falls through to the door.
    if (id >= 1 && static_cast<std::size_t>(id) <= buildingList.size() && buildingList[id - 1])
        return buildingList[id - 1]->mapVO;
    if (door) return door->mapVO;
    // Without door art the layout's cell still gives the robot a place to stand.
    return layout(AppVO::IOS_TYPE).door;
}

void UIMap1::checkBuilding(int id) {
    // Stays set even if loading fails, so the next showing starts at this building.
    GameVO::I().curGameID = id;
    const PlayVO* play = GameVO::I().playVO();
    rt::Log::print("map: game " + std::to_string(id) + " requested" + (play ? " (" + play->name + ")" : ""));
    // A game that does not load leaves the map as it was: its building no longer glows.
    if (!LoadGameManager::I().loadGame(play) && id >= 1 && static_cast<std::size_t>(id) <= buildingList.size() &&
        buildingList[id - 1])
        buildingList[id - 1]->setStatus(1);
}

}  // namespace shell
