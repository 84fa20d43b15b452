// World map: path search across the full 27 x 51 grid, and sampling the grid from the range picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/display/ui/map/MapRange.h"
#include "shell/display/ui/map/UIMap1.h"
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

// The real map: a headless runtime with the map art loaded.
struct MapArt {
    std::unique_ptr<rt::Runtime> run;
    std::string svg;
    MapArt() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        run = std::make_unique<rt::Runtime>(o);
        std::ifstream in(std::string(KV_SOURCE_ASSET_DIR) + "/art/map.svg");
        std::stringstream ss;
        ss << in.rdbuf();
        svg = ss.str();
        run->art().loadModuleFromString(svg, "map.svg");
    }
    std::shared_ptr<rt::DisplayObject> range(const char* skin) {
        auto s = run->art().create(skin);
        return s->findByName("range");
    }
};

MapArt& mapArt() {
    static MapArt a;
    return a;
}

// Building the grid of device kind 1 from its range art: drawing it into a picture and reading
// 27 x 51 centres, once the art's pieces are rasterised (every showing after the first).
void BM_SampleMapRange(benchmark::State& st) {
    auto range = mapArt().range("ui_map1");
    for (auto _ : st) {
        shell::MapRange r(range, 27, 51);
        benchmark::DoNotOptimize(r.map.data());
    }
}
BENCHMARK(BM_SampleMapRange)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with fresh art each time, so the range is rasterised too (the map's first showing).
void BM_SampleMapRangeFirstShowing(benchmark::State& st) {
    int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const std::string file = "map" + std::to_string(++n) + ".svg";
        mapArt().run->art().loadModuleFromString(mapArt().svg, file);
        auto range = mapArt().range("ui_map1");
        st.ResumeTiming();
        shell::MapRange r(range, 27, 51);
        benchmark::DoNotOptimize(r.map.data());
    }
}
BENCHMARK(BM_SampleMapRangeFirstShowing)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Walks across the drawn map of device kind 1: from the cell of one building (0 = the door) to another.
void BM_PathOnMap(benchmark::State& st) {
    shell::MapRange r(mapArt().range("ui_map1"), 27, 51);
    shell::AStar search(r.map);
    const auto& l = shell::UIMap1::layout(1);
    auto cell = [&](int id) { return id ? l.buildings[static_cast<std::size_t>(id - 1)] : l.door; };
    const shell::MapVO a = cell(static_cast<int>(st.range(0))), b = cell(static_cast<int>(st.range(1)));
    const shell::AStar::Point from{a.col, a.row}, to{b.col, b.row};
    for (auto _ : st) {
        auto p = search.find(from, to);
        benchmark::DoNotOptimize(p.data());
        if (p.empty()) st.SkipWithError("no path");
    }
}
BENCHMARK(BM_PathOnMap)->Args({0, 1})->Args({3, 7})->Args({2, 3})->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
