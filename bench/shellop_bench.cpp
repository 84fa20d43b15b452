// Turtle and fish at its busiest: level 5, twelve fish in the water and a bubble shot every eight
// frames, as logic (a frame tick) and as drawing (the software compositor). Each repetition plays
// a fresh game to level 5 with the tests' bot, then measures a window of ten seconds of play.
#include <benchmark/benchmark.h>

#include "Bot.h"
#include "games/shellop/GameSingleton.h"
#include "games/shellop/Zav_shellop.h"
#include "games/shellop/parts/Fish.h"
#include "SceneGameProbe.h"
#include "games/shellop/scenes/SceneGame.h"
#include "support/HostedGame.h"

namespace {

constexpr int kWindow = 240;  // frames measured per repetition

struct Play : kvbench::HostedGame<shellop::Zav_shellop, shellop::SceneGameProbe> {
    long frames = 0;
    explicit Play(bool render) : HostedGame(KV_SHELLOP_ASSETS, "lib1/games/shellop/", render, 5) {
        run->runFrames(2);
        if (!tapStart(0)) return;
        // The bot plays up to level 5; then the fish swim in.
        sltest::Bot bot;
        for (int n = 0; n < 24 * 60 * 8 && scene() && scene()->step() < 5; ++n) {
            bot.look(*game);
            bot.act(run->stage());
            run->step();
        }
        run->runFrames(24 * 4);
    }
    ~Play() {
        shutDown();
        shellop::GameSingleton::destory();
    }
    bool busy() const { return scene() && scene()->step() == 5 && shellop::Fish::list().size() >= 8; }
    void frame() {
        if (++frames % 8 == 0) {
            const float x = static_cast<float>(80 + (frames * 37) % 860);
            run->stage().pointerDown(x, 140);
            run->stage().pointerUp(x, 140);
        }
        run->step();
    }
};

void BM_BusyTick(benchmark::State& st) {
    Play p(false);
    if (!p.busy()) st.SkipWithError("level 5 was not reached");
    for (auto _ : st) p.frame();
    st.counters["fish_left"] = static_cast<double>(shellop::Fish::list().size());
}
BENCHMARK(BM_BusyTick)->Unit(benchmark::kMicrosecond)->Iterations(kWindow)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_BusyDraw(benchmark::State& st) {
    Play p(true);
    if (!p.busy() || !p.run->compositor()) st.SkipWithError("level 5 was not reached");
    for (auto _ : st) {
        p.frame();
        p.run->compositor()->render();
    }
}
BENCHMARK(BM_BusyDraw)->Unit(benchmark::kMillisecond)->Iterations(kWindow)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
