#pragma once
// A game root in a plain host container on a runtime with the built assets, as the game benches
// play it: the runtime quiet, the game initialised, its cover's start button tapped. A bench's
// play setup derives from it and adds what its busiest moment needs, with playing() and frame();
// measureTicks/measureDraws are the loops the benches share, registerTicks/registerDraws the
// usual registration of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gamebase/manager/SceneManager.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace kvbench {

// Probe: the game's SceneGameProbe (tests/games/<word>), the bench's view of the game scene.
template <class Zav, class Probe>
class HostedGame {
public:
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<Zav> game;

    // `assetDir` is the build's installed assets; `jobPath` the game's folder in them.
    HostedGame(const char* assetDir, const std::string& jobPath, bool render = true, std::uint32_t seed = 1) {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = render;
        o.seed = seed;
        o.assetDir = assetDir;
        run = std::make_unique<rt::Runtime>(o);
        game = std::make_shared<Zav>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init(jobPath, "lib1/que/");
    }
    HostedGame(const HostedGame&) = delete;
    HostedGame& operator=(const HostedGame&) = delete;
    ~HostedGame() {
        shutDown();
        run.reset();
    }

    // Taps the cover's start button and runs `frames` (the countdown); false without the button.
    bool tapStart(int frames) {
        auto start = game->findByName("start_btn");
        if (!start) return false;
        tap(*start);
        run->runFrames(frames);
        return true;
    }
    // Taps the middle of an object's bounds on the stage.
    void tap(const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    // The game scene's probe, false while another scene is shown.
    Probe scene() const { return Probe(); }
    // Ends the game and takes it off the stage (the runtime stays until destruction).
    void shutDown() {
        if (!game) return;
        game->destroy();
        host->removeFromParent();
        game.reset();
    }
};

inline constexpr const char* kNotStarted = "the game did not start";

// After the loop, a Play with report(st) adds its counters.
template <class Play>
void reportCounters(benchmark::State& st, const Play& p) {
    if constexpr (requires { p.report(st); }) p.report(st);
}

// One frame of logic an iteration; an error when the play was not under way before or after.
template <class Play>
void measureTicks(benchmark::State& st, Play& p, const char* notStarted = kNotStarted) {
    if (!p.playing()) st.SkipWithError(notStarted);
    for (auto _ : st) p.frame();
    if (!p.playing()) st.SkipWithError("the play ended");
    reportCounters(st, p);
}

// One frame and its drawing through the software compositor an iteration.
template <class Play>
void measureDraws(benchmark::State& st, Play& p, const char* notStarted = kNotStarted) {
    if (!p.playing() || !p.run->compositor()) st.SkipWithError(notStarted);
    for (auto _ : st) {
        p.frame();
        p.run->compositor()->render();
    }
    if (!p.playing()) st.SkipWithError("the play ended");
    reportCounters(st, p);
}

// Registers `name` as measureTicks (in microseconds) or measureDraws (in milliseconds) on a fresh
// Play{args...}, with the medians of seven repetitions reported. Call at namespace scope:
//   [[maybe_unused]] const auto* kTick = kvbench::registerTicks<Play>("BM_PlayTick");
template <class Play, class... Args>
benchmark::internal::Benchmark* registerTicks(const char* name, const char* notStarted = kNotStarted, Args... args) {
    return benchmark::RegisterBenchmark(name, [=](benchmark::State& st) {
               Play p(args...);
               measureTicks(st, p, notStarted);
           })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}
template <class Play, class... Args>
benchmark::internal::Benchmark* registerDraws(const char* name, const char* notStarted = kNotStarted, Args... args) {
    return benchmark::RegisterBenchmark(name, [=](benchmark::State& st) {
               Play p(args...);
               measureDraws(st, p, notStarted);
           })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

}  // namespace kvbench
