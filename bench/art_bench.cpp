// Compositor speed on the software renderer (one core, headless), medians over repetitions.
//   TypicalScene     a full-screen background and 60 elements of 100 px, 10 of them rotated
//   VersusBareSDL    N elements through the compositor against a bare loop of SDL render calls
//                    drawing the same textures at the same places, timed in the same run (ratio)
//   CodeShapes       200 shapes drawn from code (round rects, circles)
//   LoadShowcase     parsing the showcase module and rasterising everything its scene shows
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/LeafCache.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// VersusBareSDL reads children[0].leaf of bench.sprite, so that symbol must keep its circle as the
// first child. The box in bench.el runs from 2 to 98 and its stroke adds 2 on each side, which
// makes it exactly 100 px wide.
const char* ART = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<defs><linearGradient id="b_sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/><stop offset="1" stop-color="#d8f1ff"/></linearGradient>
<linearGradient id="b_coral" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffa287"/><stop offset="1" stop-color="#ff7a59"/></linearGradient></defs>
<g kv:symbol="bench.bg"><rect width="1024" height="768" fill="url(#b_sky)"/></g>
<g kv:symbol="bench.el"><rect x="2" y="2" width="96" height="96" rx="24" fill="url(#b_coral)" stroke="#3b2a1a" stroke-width="4"/>
  <circle cx="50" cy="50" r="20" fill="#ffcc33" stroke="#3b2a1a" stroke-width="3"/></g>
<g kv:symbol="bench.sprite"><circle cx="60" cy="60" r="56" fill="url(#b_coral)" stroke="#3b2a1a" stroke-width="4"/></g>
</svg>)svg";

// Members are destroyed in reverse order, so the elements and the root let go of their objects
// before the runtime goes.
struct Scene {
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<rt::Container> root;
    std::vector<std::shared_ptr<rt::Clip>> elements;
};

// Builds the same scene for the same arguments, so repetitions are comparable. A count of 0 gives
// an empty root that the caller can fill, and rotatedEvery 0 leaves all elements unrotated.
Scene makeScene(int count, int rotatedEvery, const char* symbol, bool background) {
    rt::Log::setQuiet(true);
    Scene s;
    rt::Runtime::Options o;
    o.render = true;
    o.assetDir = "/nonexistent";
    std::string tmp = (std::filesystem::temp_directory_path() / "kv_art_bench").string();
    o.storageDir = tmp + "/s";
    o.documentsDir = tmp + "/d";
    s.runtime = std::make_unique<rt::Runtime>(o);
    s.runtime->art().loadModuleFromString(ART, "bench.svg");
    s.root = std::make_shared<rt::Container>();
    if (background) s.root->addChild(s.runtime->art().create("bench.bg"));
    for (int i = 0; i < count; ++i) {
        auto e = s.runtime->art().create(symbol);
        // Spreads the elements without random numbers: x stays in 10..909 and y in 10..649, so an
        // unrotated 100 px element fits in 1024 x 768. For i = 10, x is 970 % 900 + 10 = 80 and y
        // is 530 + 10 = 540.
        e->x = float((i * 97) % 900) + 10;
        e->y = float((i * 53) % 640) + 10;
        // The zero test also guards the modulo. Angles run from 15 to 314, never 0, which the bare
        // loop reads as unrotated. With 60 elements and a step of 6, i = 0, 6, ... 54 gives 10
        // rotated ones; i = 6 gets 15 + 42 = 57 degrees.
        if (rotatedEvery && i % rotatedEvery == 0) e->rotation = float(15 + (i * 7) % 300);
        s.root->addChild(e);
        s.elements.push_back(e);
    }
    s.runtime->stage().addChild(s.root);
    return s;
}

void TypicalScene(benchmark::State& state) {
    Scene s = makeScene(60, 6, "bench.el", true);
    rt::Compositor* c = s.runtime->compositor();
    c->render();  // rasterise once, as the app does on its first frame
    for (auto _ : state) {
        c->render();
        benchmark::ClobberMemory();
    }
    // The extra 1 stands for the untimed render before the loop: after 9 iterations the count is
    // divided by 10.
    state.counters["draws/frame"] = double(c->drawCalls()) / double(state.iterations() + 1);
}

// The bare loop: the same textures, the same destinations, straight SDL calls.
struct BareSprite {
    // Borrowed from the compositor's leaf cache, so the scene has to outlive the list.
    SDL_Texture* tex;
    // The rectangle before rotation; SDL turns it about its own centre.
    SDL_FRect dst;
    double angle;
};

// The first argument is the element count, the second the rotation step: {200, 0} rotates none,
// {200, 1} all and {300, 3} every third, 100 in total.
void VersusBareSDL(benchmark::State& state) {
    const int count = int(state.range(0));
    const int rotatedEvery = int(state.range(1));
    Scene s = makeScene(count, rotatedEvery, "bench.sprite", false);
    rt::Compositor* c = s.runtime->compositor();
    // Untimed, so the one-off work of a first frame stays out of both sums.
    c->render();
    SDL_Renderer* r = c->renderer();
    std::vector<BareSprite> bare;
    for (auto& e : s.elements) {
        const rt::ArtLeaf& leaf = *s.runtime->art().find("bench.sprite")->children[0].leaf;
        const rt::LeafCache::Entry* t = c->leaves().get(leaf, 1);
        rt::Matrix m = e->localMatrix();
        // An element turns about its own origin but SDL about the centre of dst, so the leaf's
        // centre goes through the matrix and dst is laid around the result. A 120 px square leaf
        // whose centre lands on (300, 200) gets a dst starting at (240, 140).
        rt::Point centre = m.apply({leaf.bounds.x + leaf.bounds.width / 2, leaf.bounds.y + leaf.bounds.height / 2});
        bare.push_back({t->texture.get(),
                        {centre.x - leaf.bounds.width / 2, centre.y - leaf.bounds.height / 2, leaf.bounds.width, leaf.bounds.height},
                        double(e->rotation)});
    }
    using Clock = std::chrono::steady_clock;
    // Summed by hand because the library's own time covers both halves of an iteration together.
    double compositorMs = 0, bareMs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        c->render();
        auto t1 = Clock::now();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& b : bare) {
            SDL_SetTextureAlphaMod(b.tex, 255);
            SDL_SetTextureScaleMode(b.tex, b.angle == 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);  // as the compositor does
            if (b.angle == 0) SDL_RenderCopyF(r, b.tex, nullptr, &b.dst);
            else SDL_RenderCopyExF(r, b.tex, nullptr, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue draw calls; the flush makes the drawing happen before t2 is read.
        SDL_RenderFlush(r);
        auto t2 = Clock::now();
        compositorMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bareMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["compositor_ms"] = compositorMs / n;
    state.counters["bare_ms"] = bareMs / n;
    // Above 1 the compositor is slower than the bare calls. The guard avoids dividing by zero.
    state.counters["ratio"] = bareMs > 0 ? compositorMs / bareMs : 0;
}

// Shapes drawn from code (round rects and circles, as the games' DrawShape makes them), 200 a frame.
void CodeShapes(benchmark::State& state) {
    // With a count of 0 the symbol name is not used; only the runtime and an empty root are
    // wanted.
    Scene s = makeScene(0, 0, "bench.el", false);
    for (int i = 0; i < 200; ++i) {
        auto sh = std::make_shared<rt::Shape>();
        // Odd indices become circles and even ones round rects, 100 of each.
        if (i % 2) sh->fillCircle(20, 20, 18, 0xffcc33);
        else sh->fillRoundRect(0, 0, 60, 30, 10, 0x9b7bff, 0.8f);
        sh->x = float((i * 97) % 900);
        sh->y = float((i * 53) % 700);
        s.root->addChild(sh);
    }
    rt::Compositor* c = s.runtime->compositor();
    c->render();
    for (auto _ : state) c->render();
}

void LoadShowcase(benchmark::State& state) {
    rt::Log::setQuiet(true);
    std::ifstream in(std::string(KV_SOURCE_ASSET_DIR) + "/art/showcase.svg");
    std::stringstream ss;
    ss << in.rdbuf();
    // Read once before the loop, so the timing covers parsing and drawing but not the disk.
    const std::string text = ss.str();
    // Only its runtime is used, as the host each new compositor is created on.
    Scene s = makeScene(0, 0, "bench.el", false);
    for (auto _ : state) {
        // A fresh library and compositor each time: parsing and every raster of the scene's first frame.
        rt::ArtLibrary lib;
        lib.loadModuleFromString(text, "showcase.svg");
        auto scene = lib.create("showcase.scene");
        auto c = rt::Compositor::create(*s.runtime);
        c->drawSubtree(*scene, {});
        benchmark::DoNotOptimize(c->leaves().size());
    }
}

}  // namespace

BENCHMARK(TypicalScene)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(VersusBareSDL)->Args({200, 0})->Args({200, 1})->Args({300, 3})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CodeShapes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LoadShowcase)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
