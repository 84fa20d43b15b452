// Traffic cars: a frame with four cars on the road across (one speeding), every engine looping and
// the collision check running, as logic (a frame tick), the check alone, and drawing (the software
// compositor).
#include <benchmark/benchmark.h>

#include <memory>

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/Zav_zoomra.h"
#include "games/zoomra/parts/Car.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

using zoomra::Car;

// The game in a plain host container with the installed assets, past its countdown, the wave
// timer held so the road stays as set up; cars that arrive are set out again on their lane.
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<zoomra::Zav_zoomra> game;
    Play() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        o.assetDir = KV_ZOOMRA_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<zoomra::Zav_zoomra>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/zoomra/", "lib1/que/");
        auto start = game->findByName("start_btn");
        if (!start) return;
        rt::Rect r = start->getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        run->runFrames(24 * 6);
        if (!scene() || !scene()->started()) return;
        scene()->cc()->setPause(true);
        for (auto& c : std::vector<std::shared_ptr<Car>>(Car::list())) c->dispose();
        // Two cars a lane, far enough apart never to meet: the lanes of one road are used in turn.
        gamebase::GameEventDispatcher::send(zoomra::GameSingleton::SHOW_CAR,
                                            std::vector<zoomra::ShowCarVO>{{1, 1, 100}, {2, 2, 100}});
        run->runFrames(40);
        gamebase::GameEventDispatcher::send(zoomra::GameSingleton::SHOW_CAR,
                                            std::vector<zoomra::ShowCarVO>{{3, 1, 100}, {4, 2, 100}});
        auto& l = Car::list();
        if (l.size() == 4) l[0]->setStatus(Car::STATUS_SPEED);
    }
    std::shared_ptr<zoomra::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<zoomra::SceneGame>(sm ? sm->scene() : nullptr);
    }
    bool playing() const { return scene() && scene()->started() && !scene()->isOver(); }
    void frame() {
        // Keep the road busy: a lane whose cars have all arrived gets new ones.
        if (Car::list().size() < 4)
            gamebase::GameEventDispatcher::send(zoomra::GameSingleton::SHOW_CAR,
                                                std::vector<zoomra::ShowCarVO>{{1, 1, 100}, {2, 2, 100}});
        run->step();
    }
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

void BM_CollisionCheck(benchmark::State& st) {
    Play p;
    if (!p.playing()) st.SkipWithError("the game did not start");
    for (auto _ : st) p.scene()->checkCrash();
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_CollisionCheck)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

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
