// Runtime: owns the platform services and runs the frame loop.
#include "runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Clock.h"
#include "runtime/Compositor.h"
#include "runtime/Device.h"
#include "runtime/FileStore.h"
#include "runtime/FrameRegistry.h"
#include "runtime/HttpClient.h"
#include "runtime/Log.h"
#include "runtime/MemoryBudget.h"
#include "runtime/Random.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TweenEngine.h"
#include "runtime/backend/Backend.h"

namespace rt {

namespace {
Runtime* g_current = nullptr;

using WallClock = std::chrono::steady_clock;

std::string defaultDir(const char* leaf) {
    std::error_code ec;
    auto dir = std::filesystem::temp_directory_path(ec) / "kelvanto" / leaf;
    return dir.string();
}

void collectPlaying(const Container& c, std::vector<std::weak_ptr<DisplayObject>>& out) {
    for (auto& ch : c.children()) {
        if (!ch || !ch->isContainer()) continue;
        if (ch->kind() == DisplayObject::Kind::Clip && static_cast<const Clip*>(ch.get())->isPlaying()) out.push_back(ch);
        collectPlaying(static_cast<const Container&>(*ch), out);
    }
}
}  // namespace

// Declared in the order they are needed; destroyed in reverse, so the clock, tweens and frame
// registry outlive the display tree whose objects unhook themselves from them.
struct Runtime::Impl {
    Clock clock;
    FrameRegistry frames;
    TweenEngine tweens;
    Random random;
    std::unique_ptr<Device> device;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<FileStore> files;
    std::unique_ptr<HttpClient> http;
    ArtLibrary art;
    std::shared_ptr<Stage> stage;
    std::unique_ptr<Compositor> compositor;
    MemoryBudget memory;
    std::uint64_t virtualFrames = 0;
    double anchorMs = 0;
    WallClock::time_point lastWall = WallClock::now();
    explicit Impl(std::uint32_t seed) : random(seed) {}
};

Runtime::Runtime(Options o) : opts_(std::move(o)) {
    if (g_current) Log::print("runtime: a second runtime replaces the current one");
    if (opts_.assetDir.empty()) opts_.assetDir = KV_DEFAULT_ASSET_DIR;
    if (opts_.storageDir.empty()) opts_.storageDir = defaultDir("storage");
    if (opts_.documentsDir.empty()) opts_.documentsDir = defaultDir("documents");
    opts_.screenWidth = std::max(1, opts_.screenWidth);
    opts_.screenHeight = std::max(1, opts_.screenHeight);
    for (auto* dir : {&opts_.storageDir, &opts_.documentsDir}) {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        if (ec) Log::print("runtime: cannot create " + *dir + " (" + ec.message() + ")");
    }

    impl_ = std::make_unique<Impl>(opts_.seed);
    impl_->clock.makeCurrent();
    impl_->frames.makeCurrent();
    impl_->tweens.makeCurrent();
    g_current = this;  // services built below may already ask for it

    bool known = true;
    impl_->device = std::make_unique<Device>(Device::profileNamed(opts_.device, &known));
    if (!known) Log::print("runtime: unknown device '" + opts_.device + "', using " + impl_->device->profile().name);
    impl_->device->setOrientationInternal(opts_.screenHeight > opts_.screenWidth ? "default" : "rotatedLeft");
    impl_->sound = std::make_unique<Sound>(opts_.assetDir + "/sound", opts_.headless);
    impl_->files = std::make_unique<FileStore>(opts_.assetDir, opts_.storageDir, opts_.documentsDir);
    impl_->http = std::make_unique<HttpClient>();
    std::error_code ec;
    if (std::filesystem::is_directory(opts_.assetDir + "/art", ec))
        impl_->art.loadDirectory(opts_.assetDir + "/art");
    else
        Log::print("runtime: no art directory in " + opts_.assetDir);
    impl_->stage = std::make_shared<Stage>(opts_.screenWidth, opts_.screenHeight);
    if (opts_.render) impl_->compositor = Compositor::create(*this);
}

Runtime::~Runtime() {
    // Display objects go first, while the services they unhook from still exist; then pending
    // transfers and reads (their callbacks may hold objects), then what is left of the tweens.
    impl_->compositor.reset();
    if (impl_->stage) {
        impl_->stage->stopDrag();
        impl_->stage->removeChildren();
        impl_->stage->removeAllEventListeners();
        impl_->stage.reset();
    }
    impl_->http.reset();
    impl_->files.reset();
    impl_->sound.reset();
    impl_->tweens.killAll();
    impl_.reset();
    if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::current() {
    if (g_current) return *g_current;
    // The app makes its runtime before anything else and keeps it to the end, so this is an ordering
    // fault in the caller; a made-up runtime would hide it behind a second, unrelated display root.
    static constexpr const char* kNone = "runtime: Runtime::current() called while no runtime exists";
    Log::print(kNone);
    throw std::logic_error(kNone);
}

bool Runtime::exists() { return g_current != nullptr; }

Stage& Runtime::stage() { return *impl_->stage; }
std::shared_ptr<Stage> Runtime::stagePtr() { return impl_->stage; }
Clock& Runtime::clock() { return impl_->clock; }
ArtLibrary& Runtime::art() { return impl_->art; }
Random& Runtime::random() { return impl_->random; }
Sound& Runtime::sound() { return *impl_->sound; }
FileStore& Runtime::files() { return *impl_->files; }
HttpClient& Runtime::http() { return *impl_->http; }
Device& Runtime::device() { return *impl_->device; }
TweenEngine& Runtime::tweens() { return impl_->tweens; }
FrameRegistry& Runtime::frames() { return impl_->frames; }
Compositor* Runtime::compositor() { return impl_->compositor.get(); }
MemoryBudget& Runtime::memory() { return impl_->memory; }

Compositor* Runtime::framesCompositor() {
    Compositor* c = backend_ ? backend_->drawing() : nullptr;
    return c ? c : compositor();
}

bool Runtime::preparingArt() {
    Compositor* c = framesCompositor();
    return c && c->preparing();
}

bool Runtime::preparesAhead() {
    Compositor* c = framesCompositor();
    return c && c->continuous && c->prepareOnAttach;
}

void Runtime::prepareArt(const DisplayObject& subtree, const Matrix& parentWorld) {
    if (!preparesAhead()) return;
    framesCompositor()->prepareAhead(subtree, parentWorld);
}

void Runtime::releaseIdleMemory() {
    Compositor* c = framesCompositor();
    if (c) c->releaseIdleAfterNextFrame();
    else Compositor::releaseIdleShared();
    sound().releaseIdle();
}

void Runtime::step() {
    Impl& m = *impl_;
    if (backend_) backend_->pollInput(*this);

    // Time: a window follows the wall clock (paced to the frame rate, a long stall counted as a few
    // frames at most); headless time is virtual, one exact frame per step, but while a transfer is
    // in flight no faster than real time, so network answers and time-outs keep their timing.
    auto wallNow = WallClock::now();
    double before = m.clock.now();
    double target;
    if (backend_ && backend_->realTime()) {
        auto due = m.lastWall + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double, std::milli>(FRAME_MS));
        if (wallNow < due && !backend_->pacedByHost()) {
            std::this_thread::sleep_until(due);
            wallNow = WallClock::now();
        }
        double elapsed = std::chrono::duration<double, std::milli>(wallNow - m.lastWall).count();
        target = before + std::clamp(elapsed, 0.0, 4 * FRAME_MS);
    } else {
        if (m.http->busy()) {
            auto due = m.lastWall + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double, std::milli>(FRAME_MS));
            if (wallNow < due) {
                std::this_thread::sleep_until(due);
                wallNow = WallClock::now();
            }
        }
        // Counted from an anchor so frames never drift: 24 steps are exactly 1000 ms. Someone moving
        // the clock directly re-anchors the count.
        if (std::abs(before - (m.anchorMs + m.virtualFrames * 1000.0 / 24.0)) > 1e-6) {
            m.anchorMs = before;
            m.virtualFrames = 0;
        }
        ++m.virtualFrames;
        target = m.anchorMs + static_cast<double>(m.virtualFrames) * 1000.0 / 24.0;
    }
    m.lastWall = wallNow;
    m.clock.advanceTo(target);

    m.http->poll();
    m.files->poll();
    m.sound->poll(m.clock.now());

    // Frame tick: ENTER_FRAME handlers, then tweens, then the timelines of playing clips on the stage.
    m.frames.enterFrame();
    m.tweens.tick((m.clock.now() - before) / 1000.0);
    std::vector<std::weak_ptr<DisplayObject>> clips;
    collectPlaying(*m.stage, clips);
    for (auto& w : clips) {
        auto o = w.lock();
        if (!o || o->stage() != m.stage.get()) continue;  // taken off by an earlier clip's script
        static_cast<Clip*>(o.get())->advance();
    }

    if (backend_) backend_->present(*this);
    m.memory.afterFrame(framesCompositor(), *m.sound);
    ++frameCount_;
}

void Runtime::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) step();
}

void Runtime::runFor(double ms) {
    double until = impl_->clock.now() + ms - 1e-6;
    while (impl_->clock.now() < until && !quit_) step();
}

void Runtime::quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

int getTimer() { return Runtime::exists() ? Runtime::current().clock().getTimer() : 0; }

}  // namespace rt
