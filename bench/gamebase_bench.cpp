// The framework's per-frame paths: redrawing a digit score from warm pools, and one Process tick
// over many heartbeats and updating elements. Medians over repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gamebase/GameManager.h"
#include "gamebase/display/ui/UIScore.h"
#include "gamebase/utils/Heartbeat.h"
#include "gamebase/utils/Process.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// The caller keeps the returned pointer for the whole benchmark, because the stage and the art
// library are reached through it.
std::unique_ptr<rt::Runtime> makeRuntime() {
    rt::Log::setQuiet(true);
    auto r = std::make_unique<rt::Runtime>(rt::Runtime::Options{});
    // Loads the module only while b_num1, the art name given to UIScore below, is not yet known to
    // the library.
    if (!r->art().has("b_num1")) r->art().loadModule(std::string(KV_SOURCE_ASSET_DIR) + "/art/gamebase.svg");
    return r;
}

void BM_ScoreRedrawWarm(benchmark::State& state) {
    auto rt = makeRuntime();
    auto holder = std::make_shared<rt::Container>();
    rt->stage().addChild(holder);
    gamebase::UIScore score(holder, "b_num1");
    score.setScore(88888);  // warms the glyph pool
    int v = 10000;
    for (auto _ : state) {
        // Scores run from 10000 to 99999 and then wrap to 0, so two redraws in a row never get the
        // same number.
        score.setScore(v++ % 100000, 5);
        benchmark::DoNotOptimize(score.digits()->numChildren());
    }
    score.destory();
    gamebase::GameManager::I()->destoryGame();
}
BENCHMARK(BM_ScoreRedrawWarm)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProcessTick200Heartbeats(benchmark::State& state) {
    auto rt = makeRuntime();
    // The callbacks hold this counter by reference, so it is declared before beats and outlives
    // them.
    int fired = 0;
    std::vector<std::unique_ptr<gamebase::Heartbeat>> beats;
    // Intervals cycle through 0.5, 0.75, 1.0, 1.25 and 1.5, with 40 heartbeats on each.
    for (int i = 0; i < 200; ++i)
        beats.push_back(std::make_unique<gamebase::Heartbeat>(0.5 + (i % 5) * 0.25, [&] { ++fired; }));
    auto p = gamebase::Process::I();
    for (auto _ : state) p->tick();
    benchmark::DoNotOptimize(fired);
    // Destroys the heartbeats ahead of the game teardown; left to the end of scope, they would go
    // after it.
    beats.clear();
    gamebase::GameManager::I()->destoryGame();
}
BENCHMARK(BM_ProcessTick200Heartbeats)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
