// Plane shooter at its busiest: five craft (the boss firing its beam among them), about forty
// bullets, clouds, pick-ups and effects. One frame of logic (a frame tick) and one drawn frame
// (tick plus the software compositor), medians over repetitions; beside them each frame's own
// time gives the run's p99 (`p99_us`, the median of the repetitions' p99s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/Zav_skyvek.h"
#include "games/skyvek/parts/Boss.h"
#include "games/skyvek/parts/Bullet.h"
#include "games/skyvek/parts/Enermy.h"
#include "games/skyvek/parts/Tibo.h"
#include "games/skyvek/parts/Tool.h"
#include "SceneGameProbe.h"
#include "games/skyvek/scenes/SceneGame.h"
#include "support/HostedGame.h"

namespace {

using namespace skyvek;

// The game in a plain host container with the installed assets, past its countdown, the enemy
// waves stopped and the field filled by hand.
struct Battle : kvbench::HostedGame<Zav_skyvek, SceneGameProbe> {
    Battle() : HostedGame(KV_SKYVEK_ASSETS, "lib1/games/skyvek/") {
        if (!tapStart(24 * 6) || !scene()) return;
        scene()->enermyCreator()->stop();
        fill();
    }
    bool playing() const { return scene() && scene()->playing() && !scene()->isOver(); }
    // Tops the field up to its fullest: four enemies and the boss, forty bullets, two pick-ups.
    void fill() {
        auto s = scene();
        auto gs = GameSingleton::I();
        bool boss = Plane::hasBoss();
        if (!boss) {
            auto b = gs->getBoss();
            b->setPosition({909, 300});
            s->containerPlane()->addChild(b->content());
            b->init();
        }
        for (int id = 1; Plane::list().size() < 5; id = id % 4 + 1) {
            auto e = gs->getEnermy(id);
            e->setPosition({1000.f + 40.f * id, 160.f + 110.f * id});
            s->containerPlane()->addChild(e->content());
            e->init();
        }
        for (int i = 0; Bullet::list().size() < 40; ++i) {
            auto b = gs->getBullet(i % 4);
            b->setPosition({static_cast<float>(80 + (i * 97) % 900), static_cast<float>(150 + (i * 53) % 540)});
            s->containerBullet()->addChild(b->content());
            b->init(0, 0);
        }
        while (Tool::list().size() < 2) {
            auto t = gs->getTool(static_cast<int>(Tool::list().size()) + 1);
            t->setPosition({700, 200.f + 300.f * static_cast<float>(Tool::list().size())});
            s->containerPlane()->addChild(t->content());
            t->init();
        }
    }
    void frame() {
        auto s = scene();
        if (auto t = Tibo::I()) t->setHp(100);
        s->timer()->setCurTime(0);
        for (auto& p : Plane::list()) {
            p->setHp(p->maxHp);
            if (p->x() < 300) p->setX(1000);
        }
        for (auto& t : Tool::list()) t->setX(700);
        if (++frames_ % 24 == 0) fill();
        run->step();
    }
    long frames_ = 0;
};

// Times each frame of the loop and reports the 99th percentile in microseconds.
class FrameTimes {
public:
    void start() { at_ = Clock::now(); }
    void stop() { us_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - at_).count()); }
    void report(benchmark::State& st) {
        if (us_.empty()) return;
        auto k = us_.begin() + static_cast<long>((us_.size() - 1) * 99 / 100);
        std::nth_element(us_.begin(), k, us_.end());
        st.counters["p99_us"] = *k;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point at_;
    std::vector<double> us_;
};

void BM_BattleTick(benchmark::State& st) {
    Battle b;
    if (!b.playing()) st.SkipWithError("the game did not start");
    FrameTimes t;
    for (auto _ : st) {
        t.start();
        b.frame();
        t.stop();
    }
    t.report(st);
    if (!b.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_BattleTick)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_BattleDraw(benchmark::State& st) {
    Battle b;
    if (!b.playing() || !b.run->compositor()) st.SkipWithError("the game did not start");
    FrameTimes t;
    for (auto _ : st) {
        t.start();
        b.frame();
        b.run->compositor()->render();
        t.stop();
    }
    t.report(st);
    if (!b.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_BattleDraw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
