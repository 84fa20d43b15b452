#include "runtime/backend/WindowBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/Device.h"
#include "runtime/Event.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/backend/SdlClipboard.h"
#include "runtime/backend/WindowFit.h"

namespace rt {

namespace {

// The desktop needs no help with sizes in a browser: the page sizes the canvas and honours full screen.
#ifdef __EMSCRIPTEN__
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;
#endif

// The screen less its panels; false when SDL cannot tell.
bool usableArea(int display, SDL_Rect& out) {
    if (SDL_GetDisplayUsableBounds(display, &out) == 0 && out.w > 0 && out.h > 0) return true;
    return SDL_GetDisplayBounds(display, &out) == 0 && out.w > 0 && out.h > 0;
}

int displayOf(SDL_Window* w) {
    const int d = w ? SDL_GetWindowDisplayIndex(w) : -1;
    return d < 0 ? 0 : d;
}

// The window manager's frame round the window (title bar, borders): none before it has told.
WindowFit::Frame frameOf(SDL_Window* w) {
    WindowFit::Frame f;
    if (!w || SDL_GetWindowBordersSize(w, &f.top, &f.left, &f.bottom, &f.right) != 0) return {};
    return f;
}

// Where a window of w x h goes so that it and its frame sit in the middle of the usable area.
SDL_Point centredIn(const SDL_Rect& u, const WindowFit::Frame& f, int w, int h) {
    return {u.x + f.left + std::max(0, (u.w - f.left - f.right - w) / 2), u.y + f.top + std::max(0, (u.h - f.top - f.bottom - h) / 2)};
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::create(Runtime& rt, const std::string& title, bool fullScreen,
                                                     const std::string& windowClass) {
    // SDL reads the class when its video starts; one the user set in the environment stays.
    if (!windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
    }
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print(std::string("window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Touch is read as touch; without this SDL would also send it as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<WindowBackend> w(new WindowBackend());
    w->runtime_ = &rt;
    w->wantedW_ = rt.stage().stageWidth();
    w->wantedH_ = rt.stage().stageHeight();
    // The frame is not known before the window exists: the size is fitted again once it is.
    SDL_Rect usable{};
    const bool knowsScreen = kDesktop && usableArea(0, usable);
    const WindowFit::Size fit = knowsScreen ? WindowFit::within({w->wantedW_, w->wantedH_}, {usable.w, usable.h})
                                            : WindowFit::Size{w->wantedW_, w->wantedH_};
    w->windowedW_ = fit.width;
    w->windowedH_ = fit.height;
    SDL_Rect where{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), fit.width, fit.height};
    if (knowsScreen) {
        const SDL_Point p = centredIn(usable, {}, fit.width, fit.height);
        where.x = p.x;
        where.y = p.y;
    }
    // Full screen the window starts over the whole screen: with no window manager nothing else
    // would give it the size the app then draws for.
    SDL_Rect screen{};
    if (fullScreen && kDesktop && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) where = screen;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w->window_ = SDL_CreateWindow(title.c_str(), where.x, where.y, where.w, where.h, flags);
    if (!w->window_) {
        Log::print(std::string("window: cannot open (") + SDL_GetError() + ")");
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        Log::print(std::string("window: no renderer (") + SDL_GetError() + ")");
        return nullptr;
    }
    w->compositor_ = Compositor::createOn(rt, w->renderer_);
    // Frames follow one another: new art is rasterised over several of them, not inside one.
    if (w->compositor_) w->compositor_->continuous = true;
    // Text input waits for a focused field: an IME window left open over a game is in the way.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");  // long compositions arrive whole
    SDL_StopTextInput();
    rt.stage().setClipboard(std::make_shared<SdlClipboard>());
    std::weak_ptr<int> alive = w->alive_;
    WindowBackend* self = w.get();
    rt.stage().setTextInputHook([alive, self](const TextField* f) {
        if (!alive.expired()) self->followTextInput(f);
    });
    if (!fullScreen) {
        w->placedW_ = fit.width;
        w->placedH_ = fit.height;
        w->fitWindowed();  // the frame may be known by now
    }
    // The first frame already has the size really drawn on (the app picks its design from it).
    w->followSize(rt);
    return w;
}

bool WindowBackend::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowBackend::setFullScreen(bool on) {
    if (!window_ || on == fullScreen()) return;
    if (on) coverScreen();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::print(std::string("window: cannot switch the mode (") + SDL_GetError() + ")");
        return;
    }
    // Without a window manager nothing gives the window its old size back: do it here.
    if (!on) {
        placeWindowed(windowedW_, windowedH_);
        fitWindowed();  // the screen may be smaller than the one the size was chosen on
    }
    if (runtime_) followSize(*runtime_);
    if (onModeChange) onModeChange(on);
}

void WindowBackend::followSize(Runtime& rt) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    Stage& st = rt.stage();
    if (w > 0 && h > 0 && (w != st.stageWidth() || h != st.stageHeight() || !reportedSize_)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Log::print("window: drawing " + std::to_string(w) + "x" + std::to_string(h) + " (window " + std::to_string(ww) + "x" +
                   std::to_string(wh) + (fullScreen() ? ", full screen)" : ")"));
        reportedSize_ = true;
        if (w == st.stageWidth() && h == st.stageHeight()) return;
        st.resize(w, h);
        rt.device().screenResized(st, w, h);  // a window turned taller than wide is portrait
    }
}

void WindowBackend::fitWindowed() {
    if (!kDesktop || !window_ || fullScreen()) return;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    if (cw != placedW_ || ch != placedH_) return;  // the player's (or the window manager's) own size stays
    SDL_Rect u{};
    if (!usableArea(displayOf(window_), u)) return;
    const WindowFit::Size s = WindowFit::within({wantedW_, wantedH_}, {u.w, u.h}, frameOf(window_));
    if (s.width != cw || s.height != ch) placeWindowed(s.width, s.height);
}

void WindowBackend::placeWindowed(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    SDL_Rect u{};
    if (kDesktop && usableArea(displayOf(window_), u)) {
        const SDL_Point p = centredIn(u, frameOf(window_), w, h);
        SDL_SetWindowPosition(window_, p.x, p.y);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    placedW_ = windowedW_ = w;
    placedH_ = windowedH_ = h;
}

void WindowBackend::coverScreen() {
    SDL_Rect b{};
    if (!kDesktop || SDL_GetDisplayBounds(displayOf(window_), &b) != 0 || b.w <= 0 || b.h <= 0) return;
    SDL_SetWindowPosition(window_, b.x, b.y);
    SDL_SetWindowSize(window_, b.w, b.h);
}

void WindowBackend::setIcon(const BitmapData& icon) {
    if (!window_ || icon.width() <= 0 || icon.height() <= 0) return;
    // SDL copies the pixels into the window's property at once; the surface only lends them.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels().data()), icon.width(), icon.height(), 32,
                                           icon.width() * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!s) {
        Log::print(std::string("window: no icon (") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, s.get());
}

void WindowBackend::followTextInput(const TextField* f) {
    if (!f) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        EM_ASM({ if (Module.kvTextOff) Module.kvTextOff(); });
#endif
        return;
    }
    // The caret's column over the field's height, in window coordinates (stage pixels are drawable
    // pixels, which differ from window points on a high-density screen).
    Rect c = f->caretRect();
    Point a = f->localToGlobal({c.x, 0}), b = f->localToGlobal({c.x + c.width, f->fieldHeight});
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) dw = ww, dh = wh;
    const float sx = dw > 0 ? float(ww) / float(dw) : 1, sy = dh > 0 ? float(wh) / float(dh) : 1;
    SDL_Rect r{int(std::min(a.x, b.x) * sx), int(std::min(a.y, b.y) * sy), std::max(1, int(std::abs(b.x - a.x) * sx)),
               std::max(1, int(std::abs(b.y - a.y) * sy))};
    if (r.x != imeRect_.x || r.y != imeRect_.y || r.w != imeRect_.w || r.h != imeRect_.h || !SDL_IsTextInputActive()) {
        imeRect_ = r;
        SDL_SetTextInputRect(&r);
    }
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
#ifdef __EMSCRIPTEN__
    // The page's hidden text box at the caret: the soft keyboard and the input method type into it.
    EM_ASM({ if (Module.kvTextAt) Module.kvTextAt($0, $1, $2, $3); }, r.x, r.y, r.w, r.h);
#endif
}

WindowBackend::~WindowBackend() {
    // First, so that the stage's hook stops reaching this object before its parts go.
    alive_.reset();
    compositor_.reset();  // its textures go before the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WindowBackend::pollInput(Runtime& rt) {
    Stage& st = rt.stage();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            exitUnlessRefused(rt);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Event ev(Event::DEACTIVATE);
                st.dispatchEvent(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Event ev(Event::ACTIVATE);
                st.dispatchEvent(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                int cw = 0, ch = 0;
                SDL_GetWindowSize(window_, &cw, &ch);
                // Late news of the full-screen size is not the player's window size.
                if (!fullScreen() && e.window.data1 == cw && e.window.data2 == ch && cw > 0 && ch > 0) {
                    windowedW_ = e.window.data1;  // the player's own window size, for the way back
                    windowedH_ = e.window.data2;
                    if (cw != placedW_ || ch != placedH_) wantedW_ = cw, wantedH_ = ch;  // not a size we gave it
                }
                followSize(rt);
            } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_MOVED ||
                       e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                // The window manager's frame becomes known once it has framed the window, and a
                // window moved to another screen meets that screen's room.
                fitWindowed();
                followSize(rt);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) st.pointerDown(float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) st.pointerUp(float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) st.pointerMove(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // One pointer: the first finger down; the others are ignored until it lifts.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                st.pointerDown(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight());
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                st.pointerMove(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight());
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                st.pointerUp(e.tfinger.x * st.stageWidth(), e.tfinger.y * st.stageHeight());
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) setFullScreen(!fullScreen());
                break;
            }
            int code = k == SDLK_ESCAPE || k == SDLK_AC_BACK ? KeyboardEvent::BACK
                       : k == SDLK_F1 || k == SDLK_MENU      ? KeyboardEvent::MENU
                                                             : int(k);
            if (e.key.repeat && (code == KeyboardEvent::BACK || code == KeyboardEvent::MENU)) break;  // held, not pressed twice
            std::string name = code == KeyboardEvent::BACK ? "back" : code == KeyboardEvent::MENU ? "menu" : SDL_GetKeyName(k);
            const Uint16 mod = e.key.keysym.mod;
            const int mods = ((mod & KMOD_SHIFT) ? KeyboardEvent::SHIFT : 0) |
                             ((mod & (KMOD_CTRL | KMOD_GUI)) ? KeyboardEvent::COMMAND : 0) |
                             ((mod & KMOD_ALT) ? KeyboardEvent::ALT : 0);
            if (e.type == SDL_KEYDOWN) {
                st.keyDown(code, name, mods);  // the stage copies, cuts and pastes through the system clipboard
            } else if (st.keyUp(code, name, mods) && code == KeyboardEvent::BACK) {
                exitUnlessRefused(rt);  // the system's own handling of a released back key, unless cancelled
            }
            break;
        }
        case SDL_TEXTINPUT:
            st.textInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            st.textEditing(e.edit.text, e.edit.start);
            break;
        case SDL_TEXTEDITING_EXT:
            st.textEditing(e.editExt.text ? e.editExt.text : "", e.editExt.start);
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
        if (rt.quitRequested()) break;
    }
    // A window manager tells its frame in a property, which comes with no window event of its own.
    const WindowFit::Frame f = frameOf(window_);
    if (f.top != frame_.top || f.left != frame_.left || f.bottom != frame_.bottom || f.right != frame_.right) {
        frame_ = f;
        fitWindowed();
        followSize(rt);
    }
}

// Shared by closing the window and releasing back. Handlers run during the dispatch, so by the
// next line any refusal is known.
void WindowBackend::exitUnlessRefused(Runtime& rt) {
    Event ex(Event::EXITING, false, true);
    rt.stage().dispatchEvent(ex);
    if (!ex.isDefaultPrevented()) rt.quit(0);
}

void WindowBackend::present(Runtime& /*rt*/) {
    if (!compositor_) return;
    compositor_->render();
    SDL_RenderPresent(renderer_);
}

}  // namespace rt
