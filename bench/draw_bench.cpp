// Drawing: frames of the app's own scenes through the compositor, each beside a bare SDL loop that
// replays the same frame's draw calls (copies, fills, clip rectangles) on the same renderer and
// textures, in the same run. Reported as counters: median and p99 per frame in ms, the bare loop's
// median, and their ratio. Software renderer, 1024 x 768.
//   Play     whack-a-mole mid-round in a host container with the host screen's background under it
//   Map      the map screen's art
//   Sprites  3,200 small sprites (a 24 px leaf), unrotated
//   Tween    a 300 px symbol scaled from 1 to 2 over 60 frames (frames drawn one after another)
//   Round    a whole round drawn every frame: peak resident memory
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/bopkin/Zav_bopkin.h"
#include "games/bopkin/scenes/SceneGame.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

double nowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size())));
    return v[i];
}

// The draw calls of the compositor's last frame, straight to SDL.
void replay(rt::Compositor& c) {
    SDL_Renderer* r = c.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int clip = -2;
    for (const auto& it : c.drawList()) {
        if (it.skip) continue;
        if (it.clip != clip) {
            clip = it.clip;
            SDL_RenderSetClipRect(r, &c.clipOf(it));
        }
        if (it.op == rt::Compositor::DrawItem::Fill) {
            SDL_SetRenderDrawColor(r, (it.rgb >> 16) & 255, (it.rgb >> 8) & 255, it.rgb & 255, it.alpha);
            SDL_RenderFillRectF(r, &it.dst);
            continue;
        }
        SDL_SetTextureAlphaMod(it.texture, it.alpha);
        SDL_SetTextureScaleMode(it.texture, it.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (it.op == rt::Compositor::DrawItem::Copy) SDL_RenderCopyF(r, it.texture, nullptr, &it.dst);
        else SDL_RenderCopyExF(r, it.texture, nullptr, &it.dst, it.angle, nullptr, it.flip);
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderFlush(r);
}

// `frames` frames of `advance` then a draw, timed; then the last frame's calls replayed as often.
void measure(benchmark::State& st, rt::Compositor& c, int frames, const std::function<void()>& advance) {
    std::vector<double> drawn, bare;
    for (auto _ : st) {
        for (int i = 0; i < frames; ++i) {
            advance();
            double t0 = nowMs();
            c.render();
            drawn.push_back(nowMs() - t0);
        }
        for (int i = 0; i < frames; ++i) {
            double t0 = nowMs();
            replay(c);
            bare.push_back(nowMs() - t0);
        }
    }
    const double med = pct(drawn, 50), bareMed = pct(bare, 50);
    st.counters["median_ms"] = med;
    st.counters["p99_ms"] = pct(drawn, 99);
    st.counters["max_ms"] = pct(drawn, 100);
    st.counters["bare_median_ms"] = bareMed;
    st.counters["ratio"] = bareMed > 0 ? med / bareMed : 0;
    st.counters["draws"] = double(c.lastFrame().drawCalls);
    st.counters["covered"] = double(c.lastFrame().occluded);
}

std::unique_ptr<rt::Runtime> makeRuntime() {
    rt::Log::setQuiet(true);
    rt::Runtime::Options o;
    o.render = true;
    o.assetDir = KV_DRAW_ASSETS;
    return std::make_unique<rt::Runtime>(o);
}

// The game in a plain host container over the host screen's background, started, past the countdown.
struct Play {
    std::unique_ptr<rt::Runtime> run = makeRuntime();
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<bopkin::Zav_bopkin> game;
    long frames = 0;
    Play() {
        run->compositor()->continuous = true;
        if (auto skin = run->art().create("ui_game"))
            if (auto bg = skin->findByName("gameBg")) {
                bg->setWidth(1024);
                bg->setHeight(768);
                host->addChild(bg);
            }
        game = std::make_shared<bopkin::Zav_bopkin>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/bopkin/", "lib1/que/");
        if (auto start = game->findByName("start_btn")) {
            rt::Rect r = start->getBounds(nullptr);
            run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
            run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        }
        for (int i = 0; i < 24 * 8; ++i) frame();
    }
    bool playing() const {
        auto sm = gamebase::SceneManager::peek();
        auto g = std::dynamic_pointer_cast<bopkin::SceneGame>(sm ? sm->scene() : nullptr);
        return g && g->playing();
    }
    void frame() {
        if (++frames % (24 * 60) == 0) {
            auto sm = gamebase::SceneManager::peek();
            if (auto g = std::dynamic_pointer_cast<bopkin::SceneGame>(sm ? sm->scene() : nullptr)) g->clock()->setCurTime(0);
        }
        run->step();
    }
    ~Play() {
        game->destroy();
        host->removeFromParent();
        game.reset();
        run.reset();
    }
};

void BM_Play(benchmark::State& st) {
    Play p;
    if (!p.playing()) st.SkipWithError("the game did not start");
    measure(st, *p.run->compositor(), 480, [&] { p.frame(); });
}
BENCHMARK(BM_Play)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Map(benchmark::State& st) {
    auto run = makeRuntime();
    run->compositor()->continuous = true;
    auto map = run->art().create("ui_map1");
    if (!map) {
        st.SkipWithError("no map art");
        return;
    }
    run->stage().addChild(map);
    measure(st, *run->compositor(), 480, [&] { run->step(); });
}
BENCHMARK(BM_Map)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sprites(benchmark::State& st) {
    auto run = makeRuntime();
    run->compositor()->continuous = true;
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<g kv:symbol="spark"><circle cx="12" cy="12" r="11" fill="#ffcc33" stroke="#3b2a1a" stroke-width="2"/></g></svg>)";
    run->art().loadModuleFromString(svg, "spark.svg");
    auto layer = std::make_shared<rt::Container>();
    for (int i = 0; i < 3200; ++i) {
        auto s = run->art().create("spark");
        s->x = float((i * 37) % 1000);
        s->y = float((i * 53) % 744);
        layer->addChild(s);
    }
    run->stage().addChild(layer);
    measure(st, *run->compositor(), 120, [&] { run->step(); });
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScaleTween(benchmark::State& st) {
    auto run = makeRuntime();
    rt::Compositor& c = *run->compositor();
    c.continuous = true;
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<g kv:symbol="badge"><circle cx="150" cy="150" r="146" fill="#ff7a59" stroke="#3b2a1a" stroke-width="6"/>
<rect x="70" y="110" width="160" height="80" rx="30" fill="#fff6e0" stroke="#3b2a1a" stroke-width="5"/></g></svg>)";
    run->art().loadModuleFromString(svg, "badge.svg");
    auto badge = run->art().create("badge");
    badge->x = 212;
    badge->y = 84;
    run->stage().addChild(badge);
    std::vector<double> frames;
    for (auto _ : st) {
        for (int i = 0; i <= 60; ++i) {
            badge->scaleX = badge->scaleY = 1 + float(i) / 60;
            double t0 = nowMs();
            c.render();
            frames.push_back(nowMs() - t0);
        }
    }
    const double med = pct(frames, 50);
    st.counters["median_ms"] = med;
    st.counters["max_ms"] = pct(frames, 100);
    st.counters["max_over_median"] = med > 0 ? pct(frames, 100) / med : 0;
    st.counters["rasters_in_frames"] = double(c.totals().rasters);
}
BENCHMARK(BM_ScaleTween)->Unit(benchmark::kMillisecond)->Iterations(1);

long peakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Runs first in its own process (--benchmark_filter=Round) for a clean peak.
void BM_Round(benchmark::State& st) {
    for (auto _ : st) {
        Play p;
        if (!p.playing()) st.SkipWithError("the game did not start");
        for (int i = 0; i < 24 * 100; ++i) {
            p.run->step();
            p.run->compositor()->render();
        }
        st.counters["raster_MB"] = double(p.run->compositor()->rasterBytes()) / (1 << 20);
    }
    st.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
}
BENCHMARK(BM_Round)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
