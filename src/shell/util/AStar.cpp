#include "shell/util/AStar.h"

#include <algorithm>
#include <cstdlib>

namespace shell {

namespace {
// Integer costs (a straight step 1000, a diagonal 1414) keep equal paths exactly equal, so ties are
// broken by the rule below instead of by rounding noise, which would widen the search.
constexpr int kStraight = 1000;
constexpr int kDiag = 1414;

// Octile distance: exact cost on an empty grid, so the search stays optimal.
int octile(int dx, int dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return dx > dy ? kStraight * (dx - dy) + kDiag * dy : kStraight * (dy - dx) + kDiag * dx;
}
}  // namespace

// Open-list entries order by f, then by larger g (the node nearer the goal, which walks straight on
// open ground), packed into one word so the heap compares a single integer.
AStar::Node AStar::node(int f, int g, int cell) {
    return {(static_cast<std::uint64_t>(f) << 32) | (0xffffffffu - static_cast<std::uint32_t>(g)), cell};
}

AStar::AStar(const std::vector<std::vector<int>>& grid, bool diagonal) : diagonal_(diagonal) {
    rows_ = static_cast<int>(grid.size());
    cols_ = 0;
    for (const auto& r : grid) cols_ = std::max(cols_, static_cast<int>(r.size()));
    // One blocked cell of border on every side spares the inner loop its bounds checks.
    stride_ = cols_ + 2;
    const std::size_t n = static_cast<std::size_t>(rows_ + 2) * static_cast<std::size_t>(stride_);
    open_.assign(n, 0);
    for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < static_cast<int>(grid[i].size()); ++j) open_[index({j, i})] = grid[i][j] == 0 ? 1 : 0;
    cells_.assign(n, Cell{});
}

std::vector<AStar::Point> AStar::find(Point start, Point goal) {
    if (!inside(start) || !walkable(goal)) return {};
    if (start == goal) return {start};

    // Each search takes two stamps: `seen` and `seen + 1` (closed).
    stamp_ += 2;
    if (stamp_ < 2) {  // wrapped: old stamps could alias the new ones
        std::fill(cells_.begin(), cells_.end(), Cell{});
        stamp_ = 2;
    }
    const std::uint32_t seen = stamp_, closed = stamp_ + 1;
    const int s = index(start), t = index(goal);
    heap_.clear();
    cells_[s] = {seen, 0, -1};
    const int h0 = octile(goal.x - start.x, goal.y - start.y);
    heap_.push_back(node(h0, 0, s));

    // Straight moves first, then diagonals; each diagonal names its two orthogonal side cells.
    const int w = stride_;
    const int step[8] = {1, -1, w, -w, w + 1, -w + 1, w - 1, -w - 1};
    const int sideA[8] = {0, 0, 0, 0, 1, 1, -1, -1};
    const int sideB[8] = {0, 0, 0, 0, w, -w, w, -w};
    const int stepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    const int stepY[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    const int dirs = diagonal_ ? 8 : 4;
    const auto cmp = [](const Node& a, const Node& b) { return a.key > b.key; };

    bool found = false;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        const int cell = heap_.back().cell;
        heap_.pop_back();
        Cell& here = cells_[cell];
        if (here.stamp == closed) continue;  // a stale, costlier entry
        here.stamp = closed;
        if (cell == t) {
            found = true;
            break;
        }
        const int gc = here.g;
        const int gx = goal.x - (cell % w - 1), gy = goal.y - (cell / w - 1);  // goal offset from here
        for (int d = 0; d < dirs; ++d) {
            const int n = cell + step[d];
            Cell& next = cells_[n];
            if (!open_[n] || next.stamp == closed) continue;
            const bool diag = d >= 4;
            // No squeezing through a corner where both side cells are blocked.
            if (diag && !open_[cell + sideA[d]] && !open_[cell + sideB[d]]) continue;
            const int g = gc + (diag ? kDiag : kStraight);
            if (next.stamp == seen && g >= next.g) continue;
            next = {seen, g, cell};
            const int h = octile(gx - stepX[d], gy - stepY[d]);
            heap_.push_back(node(g + h, g, n));
            std::push_heap(heap_.begin(), heap_.end(), cmp);
        }
    }
    if (!found) return {};

    std::vector<Point> path;
    for (int c = t; c != -1; c = cells_[c].from) path.push_back({c % w - 1, c / w - 1});
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace shell
