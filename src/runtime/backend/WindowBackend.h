#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/backend/Backend.h"

namespace rt {

class Compositor;

// An SDL window as the device screen, in real time: full screen on the desktop or a resizable
// window (F11 switches), the stage always the size of what is drawn on.
// Mouse and the first finger are one pointer; Escape is the back key, F1 the menu key; focus lost and
// gained are deactivation and activation; closing the window is exiting (cancelable). Releasing back
// leaves the app the same way unless a listener cancels the release. F11 never reaches the stage.
// Text input (and so the IME) is on only while an input field has focus, its window kept at the
// caret. The stage's clipboard is the system's: its Ctrl+C/X/V (Cmd on a Mac) and Shift+Insert copy,
// cut and paste there.
class WindowBackend : public Backend {
public:
    // nullptr (logged) when there is no display. Windowed, the window has the stage's size.
    static std::unique_ptr<WindowBackend> create(Runtime& rt, const std::string& title, bool fullScreen = true);
    ~WindowBackend() override;

    void pollInput(Runtime& rt) override;
    void present(Runtime& rt) override;
    bool realTime() const override { return true; }
    Compositor* compositor() const { return compositor_.get(); }
    Compositor* drawing() override { return compositor_.get(); }
    SDL_Window* window() const { return window_; }
    bool fullScreen() const;
    // Switches the mode (a no-op when it is the mode already); the stage follows the new size.
    void setFullScreen(bool on);
    // Told after each switch, F11's included, with the new mode.
    std::function<void(bool fullScreen)> onModeChange;

private:
    WindowBackend() = default;
    void exitUnlessRefused(Runtime& rt);  // sends EXITING; quits with 0 unless it was cancelled
    void followSize(Runtime& rt);         // the stage takes the drawable size
    void followTextInput(const class TextField* field);  // text input on at the field's caret, or off
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Compositor> compositor_;
    SDL_FingerID finger_ = -1;
    bool fingerDown_ = false;
    Runtime* runtime_ = nullptr;
    int windowedW_ = 0, windowedH_ = 0;
    SDL_Rect imeRect_{};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the stage's text-input hook checks it
};

}  // namespace rt
