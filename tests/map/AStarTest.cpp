#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/util/AStar.h"

using shell::AStar;
using Grid = std::vector<std::vector<int>>;

namespace {

// Grids written as text rows: '#' blocked, anything else open.
Grid parse(const std::vector<std::string>& rows) {
    Grid g;
    for (const auto& r : rows) {
        std::vector<int> line;
        for (char c : r) line.push_back(c == '#' ? 1 : 0);
        g.push_back(line);
    }
    return g;
}

double cost(const std::vector<AStar::Point>& p) {
    double c = 0;
    for (size_t i = 1; i < p.size(); ++i)
        c += (p[i].x != p[i - 1].x && p[i].y != p[i - 1].y) ? std::sqrt(2.0) : 1.0;
    return c;
}

// Every step is one of the eight neighbours, on an open cell, and never squeezes between two blocked cells.
void expectValid(const AStar& a, const Grid& g, const std::vector<AStar::Point>& p, AStar::Point s, AStar::Point t) {
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), s);
    EXPECT_EQ(p.back(), t);
    for (size_t i = 1; i < p.size(); ++i) {
        const int dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << "step " << i;
        EXPECT_EQ(g[p[i].y][p[i].x], 0) << "blocked cell in path at step " << i;
        if (dx && dy) {
            const bool a1 = g[p[i - 1].y][p[i].x] == 0, a2 = g[p[i].y][p[i - 1].x] == 0;
            EXPECT_TRUE(a1 || a2) << "diagonal through a closed corner at step " << i;
        }
    }
    (void)a;
}

}  // namespace

TEST(AStar, SameCellIsSingleStartCell) {
    Grid g = parse({"...", "...", "..."});
    AStar a(g);
    auto p = a.find({1, 1}, {1, 1});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (AStar::Point{1, 1}));
}

TEST(AStar, OpenGridTakesDiagonalsAtOctileCost) {
    Grid g(27, std::vector<int>(51, 0));
    AStar a(g);
    struct Case { AStar::Point s, t; double expected; };
    const Case cases[] = {
        {{0, 0}, {50, 26}, 24 + 26 * std::sqrt(2.0)},
        {{0, 0}, {5, 0}, 5},
        {{3, 3}, {0, 0}, 3 * std::sqrt(2.0)},
        {{50, 0}, {0, 26}, 24 + 26 * std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        auto p = a.find(c.s, c.t);
        expectValid(a, g, p, c.s, c.t);
        EXPECT_NEAR(cost(p), c.expected, 1e-3);
    }
}

TEST(AStar, NoPathCases) {
    Grid g = parse({
        "..#..",
        "..#..",
        "..#.#",
    });
    AStar a(g);
    EXPECT_TRUE(a.find({0, 0}, {4, 0}).empty()) << "wall splits the grid";
    EXPECT_TRUE(a.find({0, 0}, {2, 1}).empty()) << "blocked goal";
    EXPECT_TRUE(a.find({0, 0}, {4, 2}).empty()) << "blocked goal";
    EXPECT_TRUE(a.find({0, 0}, {5, 0}).empty()) << "goal outside";
    EXPECT_TRUE(a.find({0, 0}, {0, -1}).empty()) << "goal outside";
    EXPECT_TRUE(a.find({-1, 0}, {1, 1}).empty()) << "start outside";
    EXPECT_TRUE(a.find({0, 3}, {1, 1}).empty()) << "start outside";
}

TEST(AStar, AllBlockedGridHasNoPathEvenToItself) {
    Grid g(4, std::vector<int>(4, 1));
    AStar a(g);
    EXPECT_TRUE(a.find({0, 0}, {3, 3}).empty());
    EXPECT_TRUE(a.find({2, 2}, {2, 2}).empty());
}

TEST(AStar, DiagonalNeedsOneOpenOrthogonalNeighbour) {
    // Two open cells touching only at a corner: the step between them is refused.
    Grid closed = parse({".#", "#."});
    AStar a(closed);
    EXPECT_TRUE(a.find({0, 0}, {1, 1}).empty());

    // One open side is enough for the diagonal.
    Grid half = parse({"..", "#."});
    AStar b(half);
    auto p = b.find({0, 0}, {1, 1});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1], (AStar::Point{1, 1}));
}

TEST(AStar, FindsShortestAroundObstacles) {
    Grid g = parse({
        "..........",
        ".########.",
        ".#......#.",
        ".#.####.#.",
        ".#.#..#.#.",
        "...#..#...",
    });
    AStar a(g);
    // From inside the U to outside; the only way is around through the open bottom row.
    auto p = a.find({4, 4}, {9, 0});
    EXPECT_TRUE(p.empty()) << "the pocket at (4..5, 4..5) is closed";

    auto q = a.find({2, 4}, {0, 0});
    expectValid(a, g, q, {2, 4}, {0, 0});
    // Two diagonals past single blocked corners, (2,4)->(1,5)->(0,4), then straight up.
    EXPECT_NEAR(cost(q), 2 * std::sqrt(2.0) + 4, 1e-3);

    auto r = a.find({0, 5}, {9, 5});
    expectValid(a, g, r, {0, 5}, {9, 5});
    // Through the inner corridor (row 2) beats going over the top: 7 straight steps and 4 diagonals.
    EXPECT_NEAR(cost(r), 7 + 4 * std::sqrt(2.0), 1e-3);
}

TEST(AStar, BlockedStartStillLeaves) {
    // A walker caught on a blocked cell mid-step can still head out.
    Grid g = parse({"...", ".#.", "..."});
    AStar a(g);
    auto p = a.find({1, 1}, {2, 2});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.back(), (AStar::Point{2, 2}));
}

TEST(AStar, RepeatedSearchesAreIndependentAndDeterministic) {
    Grid g = parse({
        "....#....",
        "..#.#.#..",
        "..#...#..",
    });
    AStar a(g);
    auto first = a.find({0, 0}, {8, 0});
    expectValid(a, g, first, {0, 0}, {8, 0});
    EXPECT_TRUE(a.find({0, 0}, {4, 0}).empty());
    auto second = a.find({0, 0}, {8, 0});
    EXPECT_EQ(first, second);
    AStar b(g);
    EXPECT_EQ(b.find({0, 0}, {8, 0}), first);
}

TEST(AStar, OrthogonalOnlyWhenDiagonalsOff) {
    Grid g(5, std::vector<int>(5, 0));
    AStar a(g, false);
    auto p = a.find({0, 0}, {4, 4});
    ASSERT_EQ(p.size(), 9u);
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_EQ(std::abs(p[i].x - p[i - 1].x) + std::abs(p[i].y - p[i - 1].y), 1);
}

TEST(AStar, EmptyGridFindsNothing) {
    AStar a(Grid{});
    EXPECT_TRUE(a.find({0, 0}, {0, 0}).empty());
}
