#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class Stage;
class Clock;
class ArtLibrary;
class Random;
class Sound;
class FileStore;
class HttpClient;
class Device;
class Compositor;
class Backend;
class TweenEngine;
class FrameRegistry;
class MemoryBudget;
class DisplayObject;
struct Matrix;

// The platform context: one per process (tests create and destroy them one after another).
// Frame loop order: input -> due timers -> finished HTTP and file reads -> frame tick (ENTER_FRAME
// handlers, then tweens, then clip timelines) -> draw.
class Runtime {
public:
    struct Options {
        int screenWidth = 1024, screenHeight = 768;
        bool headless = true;
        bool render = false;          // create a compositor (screenshots, window)
        std::uint32_t seed = 1;
        std::string assetDir;         // install directory: art/, sound/, lib1/ (default: build's assets)
        std::string storageDir;       // app storage
        std::string documentsDir;     // documents
        std::string device = "android-tablet";
    };
    static constexpr double FRAME_MS = 1000.0 / 24.0;

    explicit Runtime(Options o);
    ~Runtime();
    // The live runtime. With none alive this is a programming fault: it is logged and
    // std::logic_error is thrown (code that may run without one asks exists() first).
    static Runtime& current();
    static bool exists();

    const Options& options() const { return opts_; }
    Stage& stage();
    std::shared_ptr<Stage> stagePtr();
    Clock& clock();
    ArtLibrary& art();
    Random& random();
    Sound& sound();
    FileStore& files();
    HttpClient& http();
    Device& device();
    TweenEngine& tweens();
    FrameRegistry& frames();
    Compositor* compositor();  // nullptr unless rendering
    MemoryBudget& memory();    // rasters, glyphs and decoded sounds, under one limit
    // A screen full of art was left: rasters, font faces and sounds it alone used go (after the next
    // drawn frame, so what the next screen shows stays), and freed memory goes back to the system.
    void releaseIdleMemory();
    // Art put on the stage and still being rasterised over the coming frames (drawn frames only);
    // a screen may keep new content hidden until this is false, so it never shows half drawn.
    bool preparingArt();
    // Frames are drawn one after another, so art can be rasterised ahead of the screen that shows it.
    bool preparesAhead();
    // Queues a subtree's art as it will be drawn under `parentWorld` (a screen about to open), to be
    // rasterised over the coming frames; nothing when frames are not drawn one after another.
    void prepareArt(const DisplayObject& subtree, const Matrix& parentWorld);
    void setBackend(Backend* b) { backend_ = b; }
    Backend* backend() const { return backend_; }

    // One frame. Headless the clock advances by exactly FRAME_MS (no faster than real time while an
    // HTTP transfer is in flight); in a window it follows real time.
    void step();
    void runFrames(int n);
    void runFor(double ms);  // whole frames until the clock has advanced at least ms
    std::uint64_t frameCount() const { return frameCount_; }

    void quit(int exitCode);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

private:
    Compositor* framesCompositor();  // the window's, else the headless one; nullptr when nothing draws
    Options opts_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Backend* backend_ = nullptr;
    std::uint64_t frameCount_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
};

int getTimer();  // milliseconds since start, from the current runtime's clock

}  // namespace rt
