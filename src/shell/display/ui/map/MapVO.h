#pragma once
#include <string>

namespace shell {

// One cell of the map grid.
class MapVO {
public:
    int row = 0;
    int col = 0;

    MapVO() = default;
    MapVO(int r, int c) : row(r), col(c) {}

    bool equal(const MapVO& other) const { return row == other.row && col == other.col; }
    bool operator==(const MapVO& other) const { return equal(other); }
    std::string toString() const;
};

}  // namespace shell
