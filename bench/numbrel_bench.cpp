// Twenty-four puzzle: the exact arithmetic a pot does, one frame of play at its busiest moment
// (a combination's smoke playing, the new bottle flying home, the score counting), as logic (a
// frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include <memory>

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/Zav_numbrel.h"
#include "games/numbrel/parts/Bottle.h"
#include "games/numbrel/parts/Pot.h"
#include "games/numbrel/scenes/SceneGame.h"
#include "games/numbrel/vo/Fraction.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"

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
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<numbrel::Zav_numbrel> game;
    explicit Play(bool render) {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = render;
        o.assetDir = KV_NUMBREL_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<numbrel::Zav_numbrel>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/games/numbrel/", "lib1/que/");
        tap(game->findByName("start_btn"));
        run->runFrames(24 * 6);
    }
    void tap(const rt::DisplayObjectPtr& o) {
        if (!o) return;
        rt::Rect r = o->getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<numbrel::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<numbrel::SceneGame>(sm ? sm->scene() : nullptr);
    }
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
            tap(game->findByName("prev_btn"));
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
    ~Play() {
        game->destroy();
        host->removeFromParent();
        game.reset();
        run.reset();
    }
};

void BM_PlayTick(benchmark::State& st) {
    Play p(false);
    if (!p.playing()) st.SkipWithError("the game did not start");
    for (auto _ : st) p.frame();
    if (!p.playing()) st.SkipWithError("the play ended");
    st.counters["combines"] = p.combines();
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PlayDraw(benchmark::State& st) {
    Play p(true);
    if (!p.playing() || !p.run->compositor()) st.SkipWithError("the game did not start");
    for (auto _ : st) {
        p.frame();
        p.run->compositor()->render();
    }
    if (!p.playing()) st.SkipWithError("the play ended");
    st.counters["combines"] = p.combines();
}
BENCHMARK(BM_PlayDraw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
