#pragma once
#include <cstdint>
#include <vector>

namespace shell {

// The walkable range of a map: a grid of open (0) and blocked (1) cells, read from the range art
// drawn over opaque white. Any colour but pure white is open ground; alpha is ignored.
class MapRange {
public:
    using Grid = std::vector<std::vector<int>>;

    Grid map;
    int row = 0, col = 0;
    float dx = 0, dy = 0;  // cell size in map-screen pixels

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
};

}  // namespace shell
