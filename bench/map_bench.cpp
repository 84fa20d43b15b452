// World map: path search across the full 27 x 51 grid, and sampling the grid from the range picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "shell/display/ui/map/MapRange.h"
#include "shell/util/AStar.h"

namespace {

using Grid = std::vector<std::vector<int>>;

// A meadow with fences that force detours, like the drawn map's lakes and hedges.
Grid fencedGrid(int rows, int cols) {
    Grid g(rows, std::vector<int>(cols, 0));
    for (int c = 8; c < cols; c += 10)
        for (int r = 0; r < rows; ++r)
            if ((c / 10) % 2 ? r > 3 : r < rows - 4) g[r][c] = 1;
    return g;
}

void BM_PathAcrossGrid(benchmark::State& st) {
    const bool fenced = st.range(0) != 0;
    Grid grid = fenced ? fencedGrid(27, 51) : Grid(27, std::vector<int>(51, 0));
    shell::AStar search(grid);
    for (auto _ : st) {
        auto p = search.find({0, 0}, {50, 26});
        benchmark::DoNotOptimize(p.data());
        if (p.empty()) st.SkipWithError("no path");
    }
}
BENCHMARK(BM_PathAcrossGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The unreachable case explores every open cell before giving up.
void BM_NoPathAcrossGrid(benchmark::State& st) {
    Grid grid(27, std::vector<int>(51, 0));
    for (int r = 0; r < 27; ++r) grid[r][49] = 1;
    shell::AStar search(grid);
    for (auto _ : st) {
        auto p = search.find({0, 0}, {50, 26});
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_NoPathAcrossGrid)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Reading the cell centres of a 1024 x 768 picture (the drawing itself is measured with the art).
void BM_SampleGrid(benchmark::State& st) {
    std::vector<std::uint32_t> px(1024 * 768, 0xffffffff);
    for (std::size_t i = 0; i < px.size(); i += 3) px[i] = 0xff7ccf5a;
    for (auto _ : st) {
        auto g = shell::MapRange::sampleGrid(px.data(), 1024, 768, 27, 51);
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_SampleGrid)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
