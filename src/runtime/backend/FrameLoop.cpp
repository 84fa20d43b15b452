#include "runtime/backend/FrameLoop.h"

#include <memory>

#include "runtime/Runtime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace rt {

namespace {
std::vector<double>& stepTimes() {
    static std::vector<double> ms;
    return ms;
}
}  // namespace

const std::vector<double>& FrameLoop::recentStepMs() { return stepTimes(); }

#ifdef __EMSCRIPTEN__
namespace {

struct Loop {
    std::function<void()> step;
    std::function<bool()> quit;
    std::function<void()> atEnd;
    double due = 0;
};

// The display's refresh drives the callback (60 a second or more); the app's timelines advance one
// frame per step, so a step runs only when a 24th of a second has passed.
void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->quit()) {
        emscripten_cancel_main_loop();
        std::unique_ptr<Loop> owned(loop);
        if (owned->atEnd) owned->atEnd();
        return;
    }
    const double now = emscripten_get_now();
    if (now + 1 < loop->due) return;  // within a millisecond counts as due: refresh times jitter
    loop->due = now - loop->due > 4 * Runtime::FRAME_MS ? now + Runtime::FRAME_MS : loop->due + Runtime::FRAME_MS;
    loop->step();
    auto& times = stepTimes();
    if (times.size() >= 240) times.erase(times.begin());
    times.push_back(emscripten_get_now() - now);
}

}  // namespace

void FrameLoop::run(std::function<void()> step, std::function<bool()> quit, std::function<void()> atEnd) {
    auto* loop = new Loop{std::move(step), std::move(quit), std::move(atEnd), emscripten_get_now()};
    emscripten_set_main_loop_arg(&tick, loop, 0, 0);
}
#else
void FrameLoop::run(std::function<void()> step, std::function<bool()> quit, std::function<void()> atEnd) {
    while (!quit()) step();
    if (atEnd) atEnd();
}
#endif

}  // namespace rt
