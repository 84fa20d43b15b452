// Fishing claw at its busiest: four swimmers on the move, the claw shot out and hauling over and
// over (a finger held down), catches cheering with stars and score flies, as logic (a frame tick)
// and as drawing (the software compositor).
#include <benchmark/benchmark.h>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/Zav_clawbee.h"
#include "SceneGameProbe.h"
#include "games/clawbee/scenes/SceneGame.h"
#include "support/HostedGame.h"

namespace {

// The game in a plain host container with the installed assets, past its countdown.
struct Play : kvbench::HostedGame<clawbee::Zav_clawbee, clawbee::SceneGameProbe> {
    Play() : HostedGame(KV_CLAWBEE_ASSETS, "lib1/games/clawbee/") {
        if (!tapStart(24 * 6)) return;
        run->stage().pointerDown(512, 500);  // held: every swing ends in a shot
        run->runFrames(24 * 4);
    }
    ~Play() { run->stage().pointerUp(512, 500); }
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
};

[[maybe_unused]] const auto* kPlayTick = kvbench::registerTicks<Play>("BM_PlayTick");

[[maybe_unused]] const auto* kPlayDraw = kvbench::registerDraws<Play>("BM_PlayDraw");

}  // namespace

BENCHMARK_MAIN();
