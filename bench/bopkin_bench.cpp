// Word whack-a-mole: parsing the shipped question bank (the wait behind the first start) and one
// frame of play with six moles, as logic (a frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "games/bopkin/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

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
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<bopkin::Zav_bopkin> game;
    Play() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        o.assetDir = KV_BOPKIN_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<bopkin::Zav_bopkin>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/bopkin/", "lib1/que/");
        auto start = game->findByName("start_btn");
        if (!start) return;
        rt::Rect r = start->getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        run->runFrames(24 * 8);
    }
    std::shared_ptr<bopkin::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<bopkin::SceneGame>(sm ? sm->scene() : nullptr);
    }
    bool playing() const { return scene() && scene()->playing(); }
    // One frame; the clock is turned back now and then so the play never runs out.
    void frame() {
        if (++frames_ % (24 * 60) == 0)
            if (auto g = scene()) g->clock()->setCurTime(0);
        run->step();
    }
    long frames_ = 0;
    ~Play() {
        game->destroy();
        host->removeFromParent();
        game.reset();
        run.reset();
    }
};

void BM_PlayTick(benchmark::State& st) {
    Play p;
    if (!p.playing()) st.SkipWithError("the game did not start");
    for (auto _ : st) p.frame();
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PlayDraw(benchmark::State& st) {
    Play p;
    if (!p.playing() || !p.run->compositor()) st.SkipWithError("the game did not start");
    for (auto _ : st) {
        p.frame();
        p.run->compositor()->render();
    }
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_PlayDraw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
