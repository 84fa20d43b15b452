#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/backend/Backend.h"
#include "runtime/backend/WindowFit.h"

namespace rt {

class Compositor;

// An SDL window as the device screen, in real time: full screen on the desktop or a resizable
// window (F11 switches), the stage always the size of what is drawn on. The window asked for is
// scaled down, in proportion, until it fits the screen's usable area with its frame; full screen
// the window is first laid over the whole screen, so a desktop without a window manager (which
// honours no full-screen request) still shows all that is drawn.
// Mouse and the first finger are one pointer; Escape is the back key, F1 the menu key; focus lost and
// gained are deactivation and activation; closing the window is exiting (cancelable). Releasing back
// leaves the app the same way unless a listener cancels the release. F11 never reaches the stage.
// Text input (and so the IME) is on only while an input field has focus, its window kept at the
// caret. The stage's clipboard is the system's: its Ctrl+C/X/V (Cmd on a Mac) and Shift+Insert copy,
// cut and paste there.
class WindowBackend : public Backend {
public:
    // nullptr (logged) when there is no display. Windowed, the window has the stage's size where
    // that fits. `windowClass`, when given, is the window's class (X11 WM_CLASS, Wayland app id),
    // which desktop entries match windows by; a class set in SDL's environment variables wins.
    static std::unique_ptr<WindowBackend> create(Runtime& rt, const std::string& title, bool fullScreen = true,
                                                 const std::string& windowClass = {});
    ~WindowBackend() override;

    void pollInput(Runtime& rt) override;
    void present(Runtime& rt) override;
    bool realTime() const override { return true; }
#ifdef __EMSCRIPTEN__
    bool pacedByHost() const override { return true; }  // rt::FrameLoop steps it from animation frames
#endif
    Compositor* compositor() const { return compositor_.get(); }
    Compositor* drawing() override { return compositor_.get(); }
    SDL_Window* window() const { return window_; }
    bool fullScreen() const;
    // Switches the mode (a no-op when it is the mode already); the stage follows the new size.
    void setFullScreen(bool on);
    // The icon the desktop shows for the window (X11 _NET_WM_ICON): 0xAARRGGBB pixels.
    void setIcon(const class BitmapData& icon);
    // Told after each switch, F11's included, with the new mode.
    std::function<void(bool fullScreen)> onModeChange;

private:
    WindowBackend() = default;
    void exitUnlessRefused(Runtime& rt);  // sends EXITING; quits with 0 unless it was cancelled
    void followSize(Runtime& rt);         // the stage takes the drawable size
    void fitWindowed();                   // shrinks a window of our own size that does not fit its screen
    void placeWindowed(int w, int h);     // that size, centred in the usable area
    void coverScreen();                   // the window over its whole screen, before going full screen
    void followTextInput(const class TextField* field);  // text input on at the field's caret, or off
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Compositor> compositor_;
    SDL_FingerID finger_ = -1;
    bool fingerDown_ = false;
    Runtime* runtime_ = nullptr;
    int windowedW_ = 0, windowedH_ = 0;
    int wantedW_ = 0, wantedH_ = 0;  // the windowed size to have where it fits: the app's, or the player's
    int placedW_ = 0, placedH_ = 0;  // the size we last gave the window; the player's own size is kept
    SDL_Rect imeRect_{};
    bool reportedSize_ = false;
    WindowFit::Frame frame_{};  // the window manager's frame as last seen
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the stage's text-input hook checks it
};

}  // namespace rt
