#pragma once
#include <array>
#include <memory>
#include <string>

#include "shell/display/ui/map/UIMapBase.h"

namespace shell {

// The app's world map (map 1): grid size, building cells and door cell for each device kind.
// Building n opens game n of the game list.
class UIMap1 : public UIMapBase {
public:
    struct Layout {
        int rows, cols;
        std::array<MapVO, 7> buildings;
        MapVO door;
    };
    // The layout of device kind 1 (1024 x 768), 2 (960 x 640) or 3 (1136 x 640); others use kind 1's.
    static const Layout& layout(unsigned deviceKind);
    static const char* skinName(unsigned deviceKind);

    explicit UIMap1(std::shared_ptr<rt::DisplayObject> skin);
    std::string className() const override { return "UIMap1"; }

    void checkBuilding(int id) override;
    MapVO startIndex() const override;

private:
    void initBuildings();
};

}  // namespace shell
