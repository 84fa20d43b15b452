// Word whack-a-mole: parsing the shipped question bank (the wait behind the first start) and one
// frame of play with six moles, as logic (a frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "SceneGameProbe.h"
#include "games/bopkin/scenes/SceneGame.h"
#include "support/HostedGame.h"

namespace {

void BM_ParseBank(benchmark::State& st) {
    std::ifstream f(KV_BOPKIN_BANK, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    for (auto _ : st) {
        auto words = bopkin::GameSingleton::parseWords(text);
        if (words.empty()) st.SkipWithError("no idioms");
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_ParseBank)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The game in a plain host container with the installed assets, started and past its countdown.
struct Play : kvbench::HostedGame<bopkin::Zav_bopkin, bopkin::SceneGameProbe> {
    Play() : HostedGame(KV_BOPKIN_ASSETS, "lib1/bopkin/") { tapStart(24 * 8); }
    bool playing() const { return scene() && scene()->playing(); }
    // One frame; the clock is turned back now and then so the play never runs out.
    void frame() {
        if (++frames_ % (24 * 60) == 0)
            if (auto g = scene()) g->clock()->setCurTime(0);
        run->step();
    }
    long frames_ = 0;
};

[[maybe_unused]] const auto* kPlayTick = kvbench::registerTicks<Play>("BM_PlayTick");

[[maybe_unused]] const auto* kPlayDraw = kvbench::registerDraws<Play>("BM_PlayDraw");

}  // namespace

BENCHMARK_MAIN();
