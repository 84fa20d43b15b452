#pragma once
#include <cstdint>
#include <vector>

namespace shell {

// A* search on a grid of open (0) and blocked (non-zero) cells, indexed grid[row][column].
// Points are (x = column, y = row). Orthogonal steps cost 1 and diagonal steps 1.414; a diagonal
// step is refused when both orthogonal cells it passes between are blocked, so a path never squeezes
// through a corner gap. The start cell may itself be blocked (the walker is already standing there);
// the goal must be open. Among equally short paths the result is deterministic for a given grid.
class AStar {
public:
    struct Point {
        int x = 0;  // column
        int y = 0;  // row
        bool operator==(const Point&) const = default;
    };

    AStar() = default;
    explicit AStar(const std::vector<std::vector<int>>& grid, bool diagonal = true);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < cols_ && p.y < rows_; }
    bool walkable(Point p) const { return inside(p) && open_[index(p)] != 0; }

    // The cells from start to goal, both included, each one of the eight neighbours of the one before.
    // Empty when either point lies outside the grid, the goal is blocked or cannot be reached.
    std::vector<Point> find(Point start, Point goal);

private:
    int index(Point p) const { return (p.y + 1) * stride_ + p.x + 1; }  // padded

    int rows_ = 0, cols_ = 0, stride_ = 2;
    bool diagonal_ = true;
    std::vector<std::uint8_t> open_;
    // Search scratch, reused between calls; a stamp marks which entries belong to the current search.
    struct Cell {
        std::uint32_t stamp = 0;  // which search touched it, and whether it is closed
        int g = 0;
        int from = -1;
    };
    std::vector<Cell> cells_;
    std::uint32_t stamp_ = 0;
    struct Node {
        std::uint64_t key;
        int cell;
    };
    static Node node(int f, int g, int cell);
    std::vector<Node> heap_;  // min-heap on key
};

}  // namespace shell
