// Tarot card matching at its busiest: the last level's twenty cards on the table with pairs
// turning up and back all the time, as logic (a frame tick) and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include "games/oraku/GameSingleton.h"
#include "games/oraku/Zav_oraku.h"
#include "games/oraku/parts/Poker.h"
#include "SceneGameProbe.h"
#include "games/oraku/scenes/SceneGame.h"
#include "support/HostedGame.h"

namespace {

using oraku::Poker;

// The game in a plain host container with the installed assets, played through to level 8.
struct Play : kvbench::HostedGame<oraku::Zav_oraku, oraku::SceneGameProbe> {
    Play() : HostedGame(KV_ORAKU_ASSETS, "lib1/oraku/") {
        if (!tapStart(24 * 6)) return;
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
};

[[maybe_unused]] const auto* kLevel8Tick = kvbench::registerTicks<Play>("BM_Level8Tick", "level 8 was not reached");

[[maybe_unused]] const auto* kLevel8Draw = kvbench::registerDraws<Play>("BM_Level8Draw", "level 8 was not reached");

}  // namespace

BENCHMARK_MAIN();
