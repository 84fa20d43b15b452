#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Geometry.h"
#include "shell/display/ui/map/MapVO.h"

namespace rt { class DisplayObject; }

namespace shell {

// The walkable range of a map: a grid of open (0) and blocked (1) cells, read once from the range
// art drawn over opaque white. Any colour but pure white is open ground; alpha is ignored. The art
// is then hidden (alpha 0) but still takes presses, since its drawn shapes are hit by their pixels.
class MapRange {
public:
    using Grid = std::vector<std::vector<int>>;

    // Wraps the range art `skin` (origin at its own top-left, placed at the grid's top-left in
    // map-screen coordinates), hides it and builds the grid of `row` x `col` cells.
    MapRange(std::shared_ptr<rt::DisplayObject> skin, int rows, int cols);

    Grid map;
    int row = 0, col = 0;
    float dx = 0, dy = 0;  // cell size in map-screen pixels

    const std::shared_ptr<rt::DisplayObject>& content() const { return content_; }
    rt::Point position() const;  // the grid's top-left in map-screen coordinates

    MapVO position2Index(rt::Point p) const;  // cut towards zero
    rt::Point index2Point(const MapVO& vo) const;  // the cell's centre
    bool contains(const MapVO& vo) const { return vo.row >= 0 && vo.col >= 0 && vo.row < row && vo.col < col; }

    // Reads the pixel under each cell centre of a width x height picture (0xAARRGGBB, row-major).
    static Grid sampleGrid(const std::uint32_t* argb, int width, int height, int rows, int cols) {
        Grid g(rows > 0 ? rows : 0, std::vector<int>(cols > 0 ? cols : 0, 1));
        if (rows <= 0 || cols <= 0 || width <= 0 || height <= 0) return g;
        const double cw = static_cast<double>(width) / cols, ch = static_cast<double>(height) / rows;
        for (int i = 0; i < rows; ++i) {
            const int y = static_cast<int>((i + 0.5) * ch);
            for (int j = 0; j < cols; ++j) {
                const int x = static_cast<int>((j + 0.5) * cw);
                if (x >= width || y >= height) continue;  // stays blocked
                g[i][j] = (argb[static_cast<std::size_t>(y) * width + x] & 0xffffff) == 0xffffff ? 1 : 0;
            }
        }
        return g;
    }

private:
    std::shared_ptr<rt::DisplayObject> content_;
};

}  // namespace shell
