// Fishing claw at its busiest: four swimmers on the move, the claw shot out and hauling over and
// over (a finger held down), catches cheering with stars and score flies, as logic (a frame tick)
// and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include <memory>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/Zav_clawbee.h"
#include "games/clawbee/scenes/SceneGame.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// The game in a plain host container with the installed assets, past its countdown.
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<clawbee::Zav_clawbee> game;
    Play() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        o.assetDir = KV_CLAWBEE_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<clawbee::Zav_clawbee>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/games/clawbee/", "lib1/que/");
        auto start = game->findByName("start_btn");
        if (!start) return;
        rt::Rect r = start->getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        run->runFrames(24 * 6);
        run->stage().pointerDown(512, 500);  // held: every swing ends in a shot
        run->runFrames(24 * 4);
    }
    std::shared_ptr<clawbee::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<clawbee::SceneGame>(sm ? sm->scene() : nullptr);
    }
    bool playing() const { return scene() && !scene()->isOver(); }
    // One frame. The finger is lifted and put down again now and then (a shot needs a new press);
    // the clock is turned back and the score kept low so the play never ends.
    void frame() {
        ++frames_;
        if (frames_ % 12 == 0) {
            run->stage().pointerUp(512, 500);
            run->stage().pointerDown(512, 500);
        }
        if (frames_ % (24 * 30) == 0)
            if (auto g = scene()) g->timer()->setCurTime(60);
        // Below every target, so the play stays on level 1 with its banner never shown.
        if (auto gs = clawbee::GameSingleton::peek()) gs->gameScore = 0;
        run->step();
    }
    long frames_ = 0;
    ~Play() {
        run->stage().pointerUp(512, 500);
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
