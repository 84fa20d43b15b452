// Tarot card matching at its busiest: the last level's twenty cards on the table with pairs
// turning up and back all the time, as logic (a frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include <memory>

#include "games/oraku/GameSingleton.h"
#include "games/oraku/Zav_oraku.h"
#include "games/oraku/parts/Poker.h"
#include "games/oraku/scenes/SceneGame.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

using oraku::Poker;

// The game in a plain host container with the installed assets, played through to level 8.
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<oraku::Zav_oraku> game;
    Play() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        o.assetDir = KV_ORAKU_ASSETS;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<oraku::Zav_oraku>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/oraku/", "lib1/que/");
        auto start = game->findByName("start_btn");
        if (!start) return;
        tap(*start);
        run->runFrames(24 * 6);
        for (int level = 1; level < 8 && scene(); ++level) {
            auto ps = scene()->pokers();
            for (size_t a = 0; a < ps.size(); ++a)
                for (size_t b = a + 1; b < ps.size(); ++b)
                    if (ps[a]->id == ps[b]->id && ps[a]->status() == Poker::FACE_DOWN) {
                        tap(*ps[a]->content());
                        tap(*ps[b]->content());
                    }
            run->runFrames(12 + 24 * 2 + 2);
        }
    }
    void tap(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<oraku::SceneGame> scene() const {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<oraku::SceneGame>(sm ? sm->scene() : nullptr);
    }
    bool playing() const { return scene() && scene()->playing() && scene()->level() == 8; }
    // One frame. Every fourth frame a pair of different kinds is turned up (it turns back by
    // itself), so about five pairs are in motion; the clock is turned back now and then.
    void frame() {
        auto g = scene();
        if (g && ++frames_ % 4 == 0) {
            const auto& ps = g->pokers();
            for (size_t k = 0; k < ps.size(); ++k) {
                auto& a = ps[(next_ + k) % ps.size()];
                auto& b = ps[(next_ + k + 1) % ps.size()];
                if (a->id != b->id && a->status() == Poker::FACE_DOWN && b->status() == Poker::FACE_DOWN) {
                    tap(*a->content());
                    tap(*b->content());
                    next_ = (next_ + k + 2) % ps.size();
                    break;
                }
            }
        }
        if (g && frames_ % (24 * 60) == 0) g->clock()->setCurTime(0);
        run->step();
    }
    long frames_ = 0;
    size_t next_ = 0;
    ~Play() {
        game->destroy();
        host->removeFromParent();
        game.reset();
        run.reset();
    }
};

void BM_Level8Tick(benchmark::State& st) {
    Play p;
    if (!p.playing()) st.SkipWithError("level 8 was not reached");
    for (auto _ : st) p.frame();
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_Level8Tick)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Level8Draw(benchmark::State& st) {
    Play p;
    if (!p.playing() || !p.run->compositor()) st.SkipWithError("level 8 was not reached");
    for (auto _ : st) {
        p.frame();
        p.run->compositor()->render();
    }
    if (!p.playing()) st.SkipWithError("the play ended");
}
BENCHMARK(BM_Level8Draw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
