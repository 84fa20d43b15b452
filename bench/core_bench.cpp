// Runtime core: a pointer hit test over a busy scene, an event through a deep tree, dispatch to many
// listeners (plain, and with listeners changing the list), the ENTER_FRAME pass, a frame of many
// tweens, and laying out a paragraph of Chinese text. Medians over repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FrameRegistry.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include "runtime/TweenEngine.h"

namespace {

// 300 buttons of 100 x 100 (a container holding a rounded rect), a third rotated, over a 1024 x 768 stage.
std::shared_ptr<rt::Stage> busyStage() {
    auto stage = std::make_shared<rt::Stage>(1024, 768);
    for (int i = 0; i < 300; ++i) {
        auto b = std::make_shared<rt::Container>();
        auto art = std::make_shared<rt::Shape>();
        art->fillRoundRect(0, 0, 100, 100, 20, 0x7ccf5a);
        b->addChild(art);
        b->x = static_cast<float>((i * 37) % 924);
        b->y = static_cast<float>((i * 53) % 668);
        if (i % 3 == 0) b->rotation = 30;
        stage->addChild(b);
    }
    return stage;
}

void BM_HitTestBusyStage(benchmark::State& st) {
    auto stage = busyStage();
    int i = 0;
    for (auto _ : st) {
        float x = static_cast<float>((i * 97) % 1024), y = static_cast<float>((i * 61) % 768);
        benchmark::DoNotOptimize(stage->hitTarget(x, y));
        ++i;
    }
}
BENCHMARK(BM_HitTestBusyStage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_BubblingEventDepth12(benchmark::State& st) {
    auto root = std::make_shared<rt::Container>();
    std::shared_ptr<rt::Container> node = root;
    int calls = 0;
    for (int d = 0; d < 12; ++d) {
        auto c = std::make_shared<rt::Container>();
        node->addChild(c);
        node->addEventListener("tap", [&](rt::Event&) { ++calls; });
        node = c;
    }
    for (auto _ : st) {
        rt::Event e("tap", true);
        node->dispatchEvent(e);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_BubblingEventDepth12)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// 16 listeners of the dispatched type among 16 of other types, as on a busy element.
void BM_Dispatch16Listeners(benchmark::State& st) {
    rt::EventDispatcher d;
    int calls = 0;
    for (int i = 0; i < 16; ++i) {
        d.addEventListener("tap", [&](rt::Event&) { ++calls; }, false, i % 3);
        d.addEventListener("other" + std::to_string(i), [&](rt::Event&) { ++calls; });
    }
    for (auto _ : st) {
        rt::Event e("tap");
        d.dispatchEvent(e);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Dispatch16Listeners)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same, with one listener adding a listener and removing the one added in the previous dispatch.
void BM_Dispatch16ListenersWithChurn(benchmark::State& st) {
    rt::EventDispatcher d;
    int calls = 0;
    for (int i = 0; i < 16; ++i) {
        d.addEventListener("tap", [&](rt::Event&) { ++calls; });
        d.addEventListener("other" + std::to_string(i), [&](rt::Event&) { ++calls; });
    }
    rt::ListenerId last = 0;
    d.addEventListener("tap", [&](rt::Event&) {
        d.removeEventListener(last);
        last = d.addEventListener("tap", [&](rt::Event&) { ++calls; });
    }, false, 1);
    for (auto _ : st) {
        rt::Event e("tap");
        d.dispatchEvent(e);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Dispatch16ListenersWithChurn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One ENTER_FRAME pass over 500 listening objects.
void BM_EnterFrame500(benchmark::State& st) {
    rt::FrameRegistry frames;
    frames.makeCurrent();
    int calls = 0;
    std::vector<std::shared_ptr<rt::Container>> objs;
    for (int i = 0; i < 500; ++i) {
        objs.push_back(std::make_shared<rt::Container>());
        objs.back()->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++calls; });
    }
    for (auto _ : st) frames.enterFrame();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EnterFrame500)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_TweenFrame500(benchmark::State& st) {
    rt::TweenEngine engine;
    engine.makeCurrent();
    std::vector<std::shared_ptr<rt::Container>> objs;
    for (int i = 0; i < 500; ++i) objs.push_back(std::make_shared<rt::Container>());
    for (auto _ : st) {
        st.PauseTiming();
        engine.killAll();
        for (auto& o : objs) {
            rt::TweenVars v;
            v.x = 100;
            v.alpha = 0;
            rt::Tween::to(o, 1000, v);
        }
        engine.tick(0);  // the first tick only reads start values
        st.ResumeTiming();
        engine.tick(1.0 / 24);
    }
}
BENCHMARK(BM_TweenFrame500)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LayoutChineseParagraph(benchmark::State& st) {
    std::string para;
    for (int i = 0; i < 10; ++i) para += "小朋友们一起来学习成语，看看谁找得又快又准！";
    rt::TextField t;
    t.fieldWidth = 600;
    t.wordWrap = true;
    t.multiline = true;
    t.setText(para);
    benchmark::DoNotOptimize(t.numLines());  // faces opened outside the timing
    int i = 0;
    for (auto _ : st) {
        t.setText(para + std::to_string(i++));
        benchmark::DoNotOptimize(t.numLines());
    }
}
BENCHMARK(BM_LayoutChineseParagraph)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
