// Game end: the host screen's picture (drawn through the compositor) and its JPEG at quality 70,
// the two costs a tap on the share button and the panel's appearance put on the frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/display/ui/game/UIGame.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "core/Single.h"

namespace {

// A host screen with a full-size drawn scene (the map art) standing in for a game.
struct Scene {
    std::unique_ptr<rt::Runtime> run;
    std::shared_ptr<shell::UIGame> host;
    Scene() {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        run = std::make_unique<rt::Runtime>(o);
        host = std::make_shared<shell::UIGame>();
        host->containerGame->addChild(run->art().create("ui_map1"));
        run->stage().addChild(host);
    }
    ~Scene() {
        host.reset();
        core::Singletons::releaseAll();
        run.reset();
    }
};

void BM_HostPicture(benchmark::State& st) {
    Scene s;
    for (auto _ : st) {
        auto pic = s.host->takePicture();
        benchmark::DoNotOptimize(pic->pixels().data());
    }
}
BENCHMARK(BM_HostPicture)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ShareJpeg(benchmark::State& st) {
    Scene s;
    auto pic = s.host->takePicture();
    for (auto _ : st) {
        auto jpeg = rt::ImageCodec::encodeJpeg(*pic, 70);
        if (!jpeg) st.SkipWithError("no jpeg");
        benchmark::DoNotOptimize(jpeg->data());
    }
}
BENCHMARK(BM_ShareJpeg)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
