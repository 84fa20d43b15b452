// Twenty-four puzzle: the exact arithmetic a pot does, one frame of play at its busiest moment
// (a combination's smoke playing, the new bottle flying home, the score counting), as logic (a
// frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/Zav_numbrel.h"
#include "games/numbrel/parts/Bottle.h"
#include "games/numbrel/parts/Pot.h"
#include "SceneGameProbe.h"
#include "games/numbrel/scenes/SceneGame.h"
#include "games/numbrel/vo/Fraction.h"
#include "gamebase/GameManager.h"
#include "runtime/Sound.h"
#include "support/HostedGame.h"

namespace {

using numbrel::Fraction;

void BM_FractionChain(benchmark::State& st) {
    const Fraction a = *Fraction::of(8, 3), b = *Fraction::of(-1, 2);
    for (auto _ : st) {
        auto r = a.plus(b)->times(a)->minus(b)->dividedBy(a);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FractionChain)->Unit(benchmark::kNanosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The game in a plain host container with the installed assets, started and past its countdown.
struct Play : kvbench::HostedGame<numbrel::Zav_numbrel, numbrel::SceneGameProbe> {
    explicit Play(bool render) : HostedGame(KV_NUMBREL_ASSETS, "lib1/games/numbrel/", render) { tapStart(24 * 6); }
    bool playing() const { return scene() && scene()->playing(); }
    void drag(rt::Point a, rt::Point b) {
        run->stage().pointerDown(a.x, a.y);
        run->stage().pointerMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        run->stage().pointerMove(b.x, b.y);
        run->stage().pointerUp(b.x, b.y);
    }
    // One combination in the add pot, then an undo once it has landed, over and over: every
    // frame sees the busy table (smoke, flight, score count) about a third of the time.
    void frame() {
        auto s = scene();
        if (!s) return;
        if (++frames_ % 48 == 1 && gamebase::GameManager::I()->canClick && s->bottleList().size() >= 2) {
            auto& pot = *s->potList().at(0);
            auto a = s->bottleList()[0], b = s->bottleList()[1];
            drag(a->content()->localToGlobal({0, 0}), pot.posList[0]->localToGlobal({0, 0}));
            drag(b->content()->localToGlobal({0, 0}), pot.posList[1]->localToGlobal({0, 0}));
        } else if (frames_ % 48 == 40) {
            if (auto prev = game->findByName("prev_btn")) tap(*prev);
        }
        if (frames_ % (24 * 60) == 0) s->clock()->setCurTime(0);
        run->step();
    }
    long frames_ = 0;
    // Combinations made so far (the bench reports them, so a loop that stopped combining shows).
    double combines() const {
        double n = 0;
        for (auto& h : run->sound().history()) n += h.name == "numbrel.s_combine";
        return n;
    }
    void report(benchmark::State& st) const { st.counters["combines"] = combines(); }
};

[[maybe_unused]] const auto* kPlayTick = kvbench::registerTicks<Play>("BM_PlayTick", kvbench::kNotStarted, false);

[[maybe_unused]] const auto* kPlayDraw = kvbench::registerDraws<Play>("BM_PlayDraw", kvbench::kNotStarted, true);

}  // namespace

BENCHMARK_MAIN();
