#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/backend/Backend.h"

namespace rt {

class Compositor;

// An SDL window as the device screen (resizable: the stage follows its size), in real time.
// Mouse and the first finger are one pointer; Escape is the back key, F1 the menu key; focus lost and
// gained are deactivation and activation; closing the window is exiting (cancelable). Releasing back
// leaves the app the same way unless a listener cancels the release.
class WindowBackend : public Backend {
public:
    // nullptr (logged) when there is no display.
    static std::unique_ptr<WindowBackend> create(Runtime& rt, const std::string& title);
    ~WindowBackend() override;

    void pollInput(Runtime& rt) override;
    void present(Runtime& rt) override;
    bool realTime() const override { return true; }
    Compositor* compositor() const { return compositor_.get(); }
    SDL_Window* window() const { return window_; }

private:
    WindowBackend() = default;
    void exitUnlessRefused(Runtime& rt);  // sends EXITING; quits with 0 unless it was cancelled
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Compositor> compositor_;
    SDL_FingerID finger_ = -1;
    bool fingerDown_ = false;
};

}  // namespace rt
