// Turtle and fish at its busiest: level 5, twelve fish in the water and a bubble shot every eight
// frames, as logic (a frame tick) and as drawing (the software compositor). Each repetition plays
// a fresh game to level 5 with the tests' bot, then measures a window of ten seconds of play.
#include <benchmark/benchmark.h>

#include <memory>

#include "Bot.h"
#include "games/shellop/GameSingleton.h"
#include "games/shellop/Zav_shellop.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

constexpr int kWindow = 240;  // frames measured per repetition

struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<shellop::Zav_shellop> game;
    long frames = 0;
    explicit Play(bool render) {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = render;
        o.seed = 5;
        o.assetDir = KV_SHELLOP_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<shellop::Zav_shellop>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/games/shellop/", "lib1/que/");
        run->runFrames(2);
        auto start = game->findByName("start_btn");
        if (!start) return;
        rt::Rect r = start->getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        // The bot plays up to level 5; then the fish swim in.
        sltest::Bot bot;
        for (int n = 0; n < 24 * 60 * 8 && scene() && scene()->step() < 5; ++n) {
            bot.look(*game);
            bot.act(run->stage());
            run->step();
        }
        run->runFrames(24 * 4);
    }
    std::shared_ptr<shellop::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<shellop::SceneGame>(sm ? sm->scene() : nullptr);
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
    ~Play() {
        game->destroy();
        host->removeFromParent();
        game.reset();
        shellop::GameSingleton::destory();
        run.reset();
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
