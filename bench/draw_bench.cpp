// Drawing: frames of the app's own scenes through the compositor, each beside a bare SDL loop that
// replays the same frame's draw calls (copies, fills, clip rectangles) on the same renderer and
// textures, in the same run. Reported as counters: median and p99 per frame in ms, the bare loop's
// median, and their ratio. Software renderer, 1024 x 768.
//   Play     whack-a-mole mid-round in a host container with the host screen's background under it
//   Map      the map screen's art
//   Sprites  3,200 small sprites (a 24 px leaf), unrotated
//   Tween    a 300 px symbol scaled from 1 to 2 over 60 frames (frames drawn one after another)
//   Round    a whole round drawn every frame: peak resident memory
//   Rope     a code-drawn rope (a 40-point line) and its hook changing every frame, beside the SVG
//            rasterisation the same rope would cost
//   ShapeWays  200 rectangles, circles and round rects each way SDL can draw them in software
//            (fill, triangles, scanline spans, a cached raster), to pick how code shapes are drawn
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/bopkin/Zav_bopkin.h"
#include "SceneGameProbe.h"
#include "games/bopkin/scenes/SceneGame.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"
#include "runtime/LeafCache.h"
#include "runtime/Shape.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// Only the difference between two readings has a meaning. The division is done in doubles, so
// fractions of a millisecond survive.
double nowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// The samples are taken by value because the sort reorders them, and callers ask for several
// percentiles of the same list. An empty list gives 0, which happens when a benchmark was skipped
// before its first frame.
double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The index is cut down, not rounded, and held to the last element. With 480 samples p = 50
    // gives index 240, p = 99 gives 475 (from 475.2), and p = 100 gives 480, clamped to 479, which
    // is how the callers get the maximum.
    std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size())));
    return v[i];
}

// The SDL calls the compositor made for its last frame (recorded as it made them: clears, clip
// rectangles, fills, triangles, whole and partial copies with their blend modes), made again in a
// bare loop with the same state changes and nothing else.
void replay(rt::Compositor& c, const std::vector<rt::Compositor::SdlCall>& calls) {
    using Call = rt::Compositor::SdlCall;
    SDL_Renderer* r = c.renderer();
    // The alpha and scale mode last set, and for which texture. It starts at null, so the first
    // copy sets its state; a run of copies from one texture with the same settings then pays for
    // it once.
    SDL_Texture* stateOf = nullptr;
    Uint8 stateAlpha = 0;
    bool stateSmooth = false;
    // Only the latest texture is remembered, so two textures used in turn have their state set
    // again at each switch.
    auto state = [&](const Call& k) {
        if (k.texture == stateOf && k.alpha == stateAlpha && k.smooth == stateSmooth) return;
        SDL_SetTextureAlphaMod(k.texture, k.alpha);
        SDL_SetTextureScaleMode(k.texture, k.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        stateOf = k.texture;
        stateAlpha = k.alpha;
        stateSmooth = k.smooth;
    };
    for (const Call& k : calls) {
        switch (k.kind) {
        case Call::Clear:
            SDL_RenderSetClipRect(r, nullptr);
            // Colours are packed as 0xRRGGBB: 0xff7a59 splits into 255, 122 and 89.
            SDL_SetRenderDrawColor(r, (k.rgb >> 16) & 255, (k.rgb >> 8) & 255, k.rgb & 255, 255);
            SDL_RenderClear(r);
            break;
        case Call::SetClip: SDL_RenderSetClipRect(r, &k.clip); break;
        case Call::Fill:
            SDL_SetRenderDrawColor(r, (k.rgb >> 16) & 255, (k.rgb >> 8) & 255, k.rgb & 255, k.alpha);
            SDL_RenderFillRectF(r, &k.dst);
            break;
        // A recorded call holds just a range in the compositor's own vertex array, not the
        // vertices. The replay therefore has to run before another render can change that array.
        case Call::Geometry: SDL_RenderGeometry(r, nullptr, c.vertices().data() + k.first, int(k.count), nullptr, 0); break;
        case Call::Copy:
            state(k);
            SDL_RenderCopyF(r, k.texture, nullptr, &k.dst);
            break;
        case Call::CopyEx:
            state(k);
            // The null centre makes SDL turn the copy about the middle of its destination
            // rectangle.
            SDL_RenderCopyExF(r, k.texture, nullptr, &k.dst, k.angle, nullptr, SDL_RendererFlip(k.flip));
            break;
        case Call::CopyPart:
            state(k);
            // The blend mode belongs to the texture, which the compositor goes on using. A special
            // mode is set for this one copy and put back to plain blending straight after, or
            // later copies of the texture would inherit it.
            if (k.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(k.texture, k.blend);
            SDL_RenderCopy(r, k.texture, &k.src, &k.dstI);
            if (k.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_BLEND);
            break;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    // SDL may queue draw calls. Flushing makes the work happen before the caller reads the clock;
    // otherwise the bare loop could look cheaper than it is.
    SDL_RenderFlush(r);
}

// `frames` frames of `advance` then a draw, timed, each followed by a timed replay of its calls.
void measure(benchmark::State& st, rt::Compositor& c, int frames, const std::function<void()>& advance) {
    // One entry per frame in each list, pushed in pairs, so both medians cover the same frames.
    std::vector<double> drawn, bare;
    std::vector<rt::Compositor::SdlCall> calls;
    // The compositor keeps a pointer to this local list, so it must be cleared again before the
    // function returns.
    c.recording = &calls;
    for (auto _ : st) {
        // Each frame's replay right after it: a shared machine's load falls on both alike.
        for (int i = 0; i < frames; ++i) {
            // The game logic runs before the first clock reading and is left out of the drawing
            // time.
            advance();
            double t0 = nowMs();
            c.render();
            double t1 = nowMs();
            replay(c, calls);
            double t2 = nowMs();
            drawn.push_back(t1 - t0);
            bare.push_back(t2 - t1);
        }
    }
    c.recording = nullptr;
    // What is left in the list now is the last frame's calls, so the call and pixel counters
    // describe that one frame and not the whole run.
    long pixels = 0;
    for (const auto& k : calls) {
        // Counts the full destination area, with no allowance for clipping. Turned copies, fills
        // and triangles are left out. One full-screen copy at 1024 x 768 adds 786,432 pixels,
        // shown as about 0.79.
        if (k.kind == rt::Compositor::SdlCall::CopyPart) pixels += long(k.dstI.w) * k.dstI.h;
        else if (k.kind == rt::Compositor::SdlCall::Copy) pixels += long(k.dst.w * k.dst.h);
    }
    st.counters["sdl_calls"] = double(calls.size());
    st.counters["copied_Mpx"] = double(pixels) / 1e6;
    const double med = pct(drawn, 50), bareMed = pct(bare, 50);
    st.counters["median_ms"] = med;
    st.counters["p99_ms"] = pct(drawn, 99);
    st.counters["max_ms"] = pct(drawn, 100);
    st.counters["bare_median_ms"] = bareMed;
    // A drawn median of 3 ms over a bare median of 2 ms gives 1.5: the compositor's own work adds
    // half again to the SDL calls. The test avoids dividing by zero when no frame was measured.
    st.counters["ratio"] = bareMed > 0 ? med / bareMed : 0;
    st.counters["draws"] = double(c.lastFrame().drawCalls);
    st.counters["covered"] = double(c.lastFrame().occluded);
    st.counters["rasters_in_frames"] = double(c.totals().rasters);
    st.counters["texts_in_frames"] = double(c.totals().textRasters);
}

// Rendering is switched on because the benchmarks dereference the runtime's compositor without a
// check.
std::unique_ptr<rt::Runtime> makeRuntime(int w = 1024, int h = 768) {
    rt::Log::setQuiet(true);
    rt::Runtime::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    o.render = true;
    o.assetDir = KV_DRAW_ASSETS;
    return std::make_unique<rt::Runtime>(o);
}

// The game in a plain host container over the host screen's background, started, past the countdown.
// On a screen of another shape the game is kept in proportion, masked, between bands of the host's
// background scaled with one scale to cover the screen, as the host screen does.
struct Play {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<rt::Container> host = std::make_shared<rt::Container>();
    std::shared_ptr<bopkin::Zav_bopkin> game;
    // Counts from construction, so the 192 frames spent getting past the countdown are included.
    long frames = 0;
    explicit Play(int w = 1024, int h = 768) : run(makeRuntime(w, h)) {
        run->compositor()->continuous = true;
        // The smaller ratio fits the game inside the screen, the larger one covers the screen with
        // background. At 1920 x 1080 the ratios are 1.875 and 1.40625, so the game is 1440 x 1080
        // at x = 240 and the background is 1920 x 1440 at y = -180.
        const float s = std::min(float(w) / 1024, float(h) / 768), cover = std::max(float(w) / 1024, float(h) / 768);
        if (auto skin = run->art().create("ui_game"))
            if (auto bg = skin->findByName("gameBg")) {
                bg->scaleX = bg->scaleY = cover;
                bg->x = (float(w) - 1024 * cover) / 2;
                bg->y = (float(h) - 768 * cover) / 2;
                // Added to the stage before the host, so that it lies beneath the game. If the
                // skin or its background is not found, the play goes on without one.
                run->stage().addChild(bg);
            }
        host->scaleX = host->scaleY = s;
        host->x = (float(w) - 1024 * s) / 2;
        host->y = (float(h) - 768 * s) / 2;
        // The mask is in the host's unscaled units, so it grows with the host and always frames
        // the 1024 x 768 game area.
        host->maskRect = rt::Rect{0, 0, 1024, 768};
        game = std::make_shared<bopkin::Zav_bopkin>();
        run->stage().addChild(host);
        host->addChild(game);
        game->init("lib1/bopkin/", "lib1/que/");
        if (auto start = game->findByName("start_btn")) {
            // The bounds are asked for in stage coordinates, where pointer events are given, so
            // the tap lands on the middle of the button at any scale and offset. Without the
            // button nothing is tapped and playing() tells the benchmarks that the start failed.
            rt::Rect r = start->getBounds(&run->stage());
            run->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
            run->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        }
        // 192 steps without drawing, eight seconds at 24 frames a second.
        for (int i = 0; i < 24 * 8; ++i) frame();
    }
    bool playing() const {
        // The scene is looked up anew at each call and may be absent, so it is tested before use.
        auto g = bopkin::SceneGameProbe();
        return g && g->playing();
    }
    void frame() {
        // Every 1,440th frame. A single pass of BM_Play ends at frame 192 + 480 = 672 and does not
        // get this far; the reset matters when the frame count is raised.
        if (++frames % (24 * 60) == 0) {
            if (auto g = bopkin::SceneGameProbe()) g->clock()->setCurTime(0);
        }
        run->step();
    }
    ~Play() {
        // The game is ended and the host taken off the stage while the runtime still exists; the
        // runtime is let go after them.
        game->destroy();
        host->removeFromParent();
        game.reset();
        run.reset();
    }
};

void BM_Play(benchmark::State& st) {
    Play p(int(st.range(0)), int(st.range(1)));
    // A state that was skipped gives no iterations, so measure() then draws nothing and its timing
    // counters come out as 0.
    if (!p.playing()) st.SkipWithError("the game did not start");
    measure(st, *p.run->compositor(), 480, [&] { p.frame(); });
}
// One iteration is enough because measure() loops over the frames itself. The figures to read are
// the counters; the library's own time column also holds the game logic and the replay.
BENCHMARK(BM_Play)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Map(benchmark::State& st) {
    const int w = int(st.range(0)), h = int(st.range(1));
    auto run = makeRuntime(w, h);
    run->compositor()->continuous = true;
    auto map = run->art().create("ui_map1");
    if (!map) {
        st.SkipWithError("no map art");
        // Leaves early, since the lines below use the map without a test.
        return;
    }
    // The same fit as for the game: at 1920 x 1080 the map is scaled by 1.40625 and starts at x =
    // 240, y = 0.
    const float s = std::min(float(w) / 1024, float(h) / 768);
    map->scaleX = map->scaleY = s;
    map->x = (float(w) - 1024 * s) / 2;
    map->y = (float(h) - 768 * s) / 2;
    run->stage().addChild(map);
    measure(st, *run->compositor(), 480, [&] { run->step(); });
}
BENCHMARK(BM_Map)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sprites(benchmark::State& st) {
    auto run = makeRuntime();
    run->compositor()->continuous = true;
    // The radius of 11 plus half the stroke of 2 reaches 12 from the centre, which makes the leaf
    // 24 px across.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<g kv:symbol="spark"><circle cx="12" cy="12" r="11" fill="#ffcc33" stroke="#3b2a1a" stroke-width="2"/></g></svg>)";
    run->art().loadModuleFromString(svg, "spark.svg");
    auto layer = std::make_shared<rt::Container>();
    for (int i = 0; i < 3200; ++i) {
        auto s = run->art().create("spark");
        // The remainders keep every sprite wholly on the screen: at most 999 + 24 = 1023 across
        // and 743 + 24 = 767 down. Multiplying by the index gives the same layout on every run.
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
    // The badge grows right and down from its corner. This place centres it at double size: 212 +
    // 600 leaves 212 on the right, and 84 + 600 leaves 84 below.
    badge->x = 212;
    badge->y = 84;
    run->stage().addChild(badge);
    std::vector<double> frames;
    for (auto _ : st) {
        // Both ends are included, so 61 frames are drawn, from exactly 1 through 1.5 at frame 30
        // to exactly 2. The runtime is not stepped; nothing but the scale changes.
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
    // Close to 1 when all frames cost alike. A few frames that do much more work, such as
    // rasterising the badge at a new size, push it up even though the median hides them.
    st.counters["max_over_median"] = med > 0 ? pct(frames, 100) / med : 0;
    st.counters["rasters_in_frames"] = double(c.totals().rasters);
}
BENCHMARK(BM_ScaleTween)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reads the kernel's high-water mark in kB: a line holding 204800 becomes 200 MB in the counter.
// It covers the whole life of the process, so whatever ran earlier counts too. Where the file or
// the line does not exist the result is 0.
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
        // Built inside the loop, so each iteration plays a fresh round and tears it down at the
        // end; the raster size must be read before that.
        Play p;
        if (!p.playing()) st.SkipWithError("the game did not start");
        // 2,400 frames, 100 seconds at 24 a second. The runtime is stepped directly and not
        // through frame(), so the clock is never turned back and the round can run out.
        for (int i = 0; i < 24 * 100; ++i) {
            p.run->step();
            p.run->compositor()->render();
        }
        st.counters["raster_MB"] = double(p.run->compositor()->rasterBytes()) / (1 << 20);
    }
    st.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
}
BENCHMARK(BM_Round)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Rope(benchmark::State& st) {
    auto run = makeRuntime();
    rt::Compositor& c = *run->compositor();
    c.continuous = true;
    auto rope = std::make_shared<rt::Shape>();
    run->stage().addChild(rope);
    std::vector<rt::Point> pts(40);
    std::vector<double> frames, svgRaster;
    long f = 0;
    // Moves the rope on by one frame and draws it afresh. Without the clear, each frame's figures
    // would pile up on those before.
    auto shape = [&] {
        ++f;
        rope->clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            float t = float(i) / float(pts.size() - 1);
            // t runs from 0 at the top to 1 at the hook. The top stays at (512, 40), the sideways
            // swing grows to 60 px at the end, and the length varies between 100 and 500, so the
            // hook end moves between y = 140 and y = 540.
            pts[i] = {512 + 60 * t * std::sin(float(f) * 0.05f + t * 3), 40 + t * (300 + 200 * std::sin(float(f) * 0.02f))};
        }
        rope->polyline(pts, 5, 0x7a5a3a);
        rope->fillCircle(pts.back().x, pts.back().y, 18, 0xbdb6ae);
        rope->fillRoundRect(pts.back().x - 30, pts.back().y + 10, 60, 24, 10, 0xff7a59);
    };
    for (auto _ : st) {
        for (int i = 0; i < 480; ++i) {
            // Building the shape stays outside the timing; only the compositor's share is
            // measured.
            shape();
            double t0 = nowMs();
            c.render();
            frames.push_back(nowMs() - t0);
        }
        // What drawing the same rope cost when code shapes went through SVG: a rasterisation a frame.
        for (int i = 0; i < 60; ++i) {
            shape();
            // The document the old path wrote: the shape's bounds as its view box.
            rt::Rect b = rope->localBounds();
            rt::ArtLeaf leaf;
            // Rounded outwards to whole pixels so that no edge is cut off: a left edge of 9.3 and
            // a right edge of 20.2 give x = 9 and width 21 - 9 = 12. Size and view box are equal,
            // so one unit is one pixel.
            leaf.bounds = {std::floor(b.x), std::floor(b.y), std::ceil(b.right()) - std::floor(b.x), std::ceil(b.bottom()) - std::floor(b.y)};
            std::ostringstream svg;
            svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << leaf.bounds.width << "\" height=\"" << leaf.bounds.height
                << "\" viewBox=\"" << leaf.bounds.x << " " << leaf.bounds.y << " " << leaf.bounds.width << " " << leaf.bounds.height
                << "\"><polyline fill=\"none\" stroke=\"#7a5a3a\" stroke-width=\"5\" points=\"";
            for (auto p : pts) svg << p.x << "," << p.y << " ";
            svg << "\"/><circle cx=\"" << pts.back().x << "\" cy=\"" << pts.back().y << "\" r=\"18\" fill=\"#bdb6ae\"/></svg>";
            leaf.svg = svg.str();
            // The clock starts after the text is written: the time covers rasterising and making
            // the texture, and neither building the SVG nor freeing the texture.
            double t0 = nowMs();
            rt::SurfacePtr s = rt::LeafCache::rasterize(leaf, 1);
            // A failed rasterisation gives no texture, which ends the benchmark with an error
            // below. The texture has its own copy of the pixels, so the surface can be freed on
            // its own.
            SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(c.renderer(), s.get()) : nullptr;
            svgRaster.push_back(nowMs() - t0);
            if (!tex) st.SkipWithError("the rope's SVG did not rasterise");
            else SDL_DestroyTexture(tex);
        }
    }
    st.counters["median_ms"] = pct(frames, 50);
    st.counters["p99_ms"] = pct(frames, 99);
    st.counters["max_ms"] = pct(frames, 100);
    st.counters["rasters_in_frames"] = double(c.totals().rasters);
    st.counters["svg_raster_median_ms"] = pct(svgRaster, 50);
}
BENCHMARK(BM_Rope)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 figures of each kind, each way, on the software renderer; medians of 60 frames.
void BM_ShapeWays(benchmark::State& st) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Color col{255, 122, 89, 255};
    // A fixed scatter that keeps every figure inside the target: the widest raster is 122 px and
    // 899 + 122 = 1021, the tallest is 62 px and 679 + 62 = 741.
    auto pos = [](int i) { return SDL_FPoint{float((i * 97) % 900), float((i * 61) % 680)}; };
    // Returns the median time of one way of drawing. The flush comes before the second reading so
    // that queued calls are counted with the way that made them.
    auto time = [&](const std::function<void()>& draw) {
        std::vector<double> v;
        for (int f = 0; f < 60; ++f) {
            SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
            SDL_RenderClear(r);
            double t0 = nowMs();
            draw();
            SDL_RenderFlush(r);
            v.push_back(nowMs() - t0);
        }
        return pct(v, 50);
    };
    // Shared by all the triangle ways. The two helpers below only append, so each way has to empty
    // it first.
    std::vector<SDL_Vertex> vs;
    // The angle a0 is where the quarter starts. As y points down, it runs clockwise on the screen:
    // from 0 it fills the lower right quarter, from 1.5708 the lower left. Each segment adds one
    // triangle of three vertices.
    auto fan = [&](float cx, float cy, float r0, float a0, int segs) {  // a quarter circle
        for (int k = 0; k < segs; ++k) {
            float t0 = a0 + float(k) * 1.5708f / float(segs), t1 = a0 + float(k + 1) * 1.5708f / float(segs);
            vs.push_back({{cx, cy}, col, {}});
            vs.push_back({{cx + r0 * std::cos(t0), cy + r0 * std::sin(t0)}, col, {}});
            vs.push_back({{cx + r0 * std::cos(t1), cy + r0 * std::sin(t1)}, col, {}});
        }
    };
    // Two triangles that share a diagonal. All six corners are written out because the geometry
    // calls pass no index list.
    auto quad = [&](float x, float y, float w, float h) {
        vs.insert(vs.end(), {{{x, y}, col, {}}, {{x + w, y}, col, {}}, {{x + w, y + h}, col, {}},
                             {{x, y}, col, {}}, {{x + w, y + h}, col, {}}, {{x, y + h}, col, {}}});
    };
    // A raster per figure, the way the compositor keeps them.
    auto raster = [&](float w, float h, float rad) {
        // One pixel wider on every side than the figure, which leaves room for its soft edge.
        SDL_Surface* sf = SDL_CreateRGBSurfaceWithFormat(0, int(w) + 2, int(h) + 2, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < sf->h; ++y)
            for (int x = 0; x < sf->w; ++x) {
                // Takes the pixel's centre, removes the one-pixel margin and measures from the
                // middle of the figure. Symmetry lets one corner stand for all four; a value above
                // 0 lies beyond the straight part of the side.
                float qx = std::fabs(float(x) + 0.5f - 1 - w / 2) - (w / 2 - rad), qy = std::fabs(float(y) + 0.5f - 1 - h / 2) - (h / 2 - rad);
                // Signed distance to the outline, negative inside, turned into coverage over one
                // pixel. For the circle of radius 30, pixel (60, 30) is at about -0.496 and gets
                // 0.996, while (61, 30) is at about 0.504 and gets 0.
                float d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - rad;
                float cov = std::clamp(0.5f - d, 0.f, 1.f);
                // The pitch is in bytes and may be more than the row's pixels need, hence the
                // division by 4. Coverage goes into the alpha byte and the colour stays at full
                // strength, as plain blending expects.
                static_cast<std::uint32_t*>(sf->pixels)[y * sf->pitch / 4 + x] = (std::uint32_t(cov * 255) << 24) | 0xff7a59;
            }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, sf);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(sf);
        return t;
    };
    for (auto _ : st) {
        st.counters["rect_fill_ms"] = time([&] {
            // Set inside the timed drawing because time() leaves the draw colour white after its
            // clear, and white rectangles on white would not show.
            SDL_SetRenderDrawColor(r, col.r, col.g, col.b, 255);
            for (int i = 0; i < 200; ++i) {
                SDL_FRect q{pos(i).x, pos(i).y, 100, 60};
                SDL_RenderFillRectF(r, &q);
            }
        });
        st.counters["rect_triangles_ms"] = time([&] {
            vs.clear();
            for (int i = 0; i < 200; ++i) quad(pos(i).x, pos(i).y, 100, 60);
            SDL_RenderGeometry(r, nullptr, vs.data(), int(vs.size()), nullptr, 0);
        });
        const int segs = 16;
        st.counters["circle_triangles_ms"] = time([&] {
            vs.clear();
            // Four quarters of 16 segments make 64 triangles a circle, so this single call draws
            // 12,800.
            for (int i = 0; i < 200; ++i)
                for (int q = 0; q < 4; ++q) fan(pos(i).x + 30, pos(i).y + 30, 30, float(q) * 1.5708f, segs);
            SDL_RenderGeometry(r, nullptr, vs.data(), int(vs.size()), nullptr, 0);
        });
        st.counters["circle_spans_ms"] = time([&] {
            SDL_SetRenderDrawColor(r, col.r, col.g, col.b, 255);
            std::vector<SDL_FRect> rows;
            for (int i = 0; i < 200; ++i)
                for (int y = 0; y < 60; ++y) {
                    // Half the circle's width at the middle of the row, from 30 squared less dy
                    // squared. The top row has dy = -29.5 and is about 10.9 px wide; the rows at
                    // the middle are nearly 60. The max keeps the root from going negative.
                    float dy = float(y) + 0.5f - 30, half = std::sqrt(std::max(0.f, 900 - dy * dy));
                    rows.push_back({pos(i).x + 30 - half, pos(i).y + float(y), 2 * half, 1});
                }
            SDL_RenderFillRectsF(r, rows.data(), int(rows.size()));
        });
        // Made outside the timed part, so the counter shows the cost of copying a raster that is
        // already cached.
        SDL_Texture* circle = raster(60, 60, 30);
        st.counters["circle_raster_ms"] = time([&] {
            for (int i = 0; i < 200; ++i) {
                // The raster's own size with its margin, 60 + 2, so the copy is not scaled.
                SDL_FRect d{pos(i).x, pos(i).y, 62, 62};
                SDL_RenderCopyF(r, circle, nullptr, &d);
            }
        });
        SDL_Texture* rr = raster(120, 60, 16);
        st.counters["roundrect_triangles_ms"] = time([&] {
            vs.clear();
            for (int i = 0; i < 200; ++i) {
                float x = pos(i).x, y = pos(i).y;
                // A middle block over the full height, a strip of 60 - 2 x 16 = 28 on each side,
                // and a quarter circle in every corner. The pieces meet without overlapping.
                quad(x + 16, y, 88, 60);
                quad(x, y + 16, 16, 28);
                quad(x + 104, y + 16, 16, 28);
                // The corners go lower right, lower left, upper left, upper right, each starting a
                // quarter turn after the last.
                fan(x + 104, y + 44, 16, 0, 8);
                fan(x + 16, y + 44, 16, 1.5708f, 8);
                fan(x + 16, y + 16, 16, 3.14159f, 8);
                fan(x + 104, y + 16, 16, 4.71239f, 8);
            }
            SDL_RenderGeometry(r, nullptr, vs.data(), int(vs.size()), nullptr, 0);
        });
        st.counters["roundrect_raster_ms"] = time([&] {
            for (int i = 0; i < 200; ++i) {
                SDL_FRect d{pos(i).x, pos(i).y, 122, 62};
                SDL_RenderCopyF(r, rr, nullptr, &d);
            }
        });
        SDL_DestroyTexture(circle);
        SDL_DestroyTexture(rr);
    }
    // The renderer draws into the target surface, so it has to go first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_ShapeWays)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
