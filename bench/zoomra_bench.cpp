// Traffic cars: a frame with four cars on the road across (one speeding), every engine looping and
// the collision check running, as logic (a frame tick), the check alone, and drawing (the software
// compositor).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/Zav_zoomra.h"
#include "games/zoomra/parts/Car.h"
#include "SceneGameProbe.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "support/HostedGame.h"

namespace {

using zoomra::Car;

// The game in a plain host container with the installed assets, past its countdown, the wave
// timer held so the road stays as set up; cars that arrive are set out again on their lane.
struct Play : kvbench::HostedGame<zoomra::Zav_zoomra, zoomra::SceneGameProbe> {
    Play() : HostedGame(KV_ZOOMRA_ASSETS, "lib1/zoomra/") {
        if (!tapStart(24 * 6) || !scene() || !scene()->started()) return;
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
    bool playing() const { return scene() && scene()->started() && !scene()->isOver(); }
    void frame() {
        // Keep the road busy: a lane whose cars have all arrived gets new ones.
        if (Car::list().size() < 4)
            gamebase::GameEventDispatcher::send(zoomra::GameSingleton::SHOW_CAR,
                                                std::vector<zoomra::ShowCarVO>{{1, 1, 100}, {2, 2, 100}});
        run->step();
    }
};

[[maybe_unused]] const auto* kPlayTick = kvbench::registerTicks<Play>("BM_PlayTick");

void BM_CollisionCheck(benchmark::State& st) {
    Play p;
    if (!p.playing()) st.SkipWithError("the game did not start");
    for (auto _ : st) p.scene()->checkCrash();
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_CollisionCheck)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

[[maybe_unused]] const auto* kPlayDraw = kvbench::registerDraws<Play>("BM_PlayDraw");

}  // namespace

BENCHMARK_MAIN();
