// The desktop window on a virtual X server: full screen by default, F11 switches (and never reaches
// the app), windowed it is resizable, and the last mode is what the next start opens in.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/WindowMode.h"
#include "core/Single.h"
#include "core/UserSettings.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/backend/WindowBackend.h"
#include "support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
// The size of the virtual screen, and so of the full-screen stage; the 1024 by 768 window the
// tests expect fits inside it.
constexpr int kScreenW = 1280, kScreenH = 800;

class WindowModeTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<kvsupport::XvfbServer> xvfb;
    fs::path root;
    std::unique_ptr<rt::Runtime> runtime;

    static void SetUpTestSuite() {
        xvfb = std::make_unique<kvsupport::XvfbServer>(kScreenW, kScreenH);
        if (!xvfb->ok()) return;
        // SDL reads both variables when its video starts, so they have to be set before the first
        // window opens.
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    // SDL's video stays up to the process's end: shutting it down unloads the X11 libraries it
    // loaded, and their lifelong allocations would then show as leaks nobody can name.
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        ASSERT_TRUE(xvfb && xvfb->ok()) << "Xvfb did not start";
        root = fs::temp_directory_path() / ("kv_window_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        rt::Log::setQuiet(true);
        start();
    }
    void TearDown() override {
        stop();
        rt::Log::setQuiet(false);
        fs::remove_all(root);
    }
    void start() {
        rt::Runtime::Options o;
        o.headless = false;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
    }
    // As at the app's end: the settings go, then the runtime.
    void stop() {
        core::Singletons::releaseAll();
        runtime.reset();
    }
    std::unique_ptr<rt::WindowBackend> open(std::optional<bool> commandLine = {}) {
        auto w = rt::WindowBackend::create(*runtime, "test", WindowMode::choose(commandLine));
        if (w) WindowMode::follow(*w);
        return w;
    }
    static void key(SDL_EventType type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // The X server answers a mode switch on its own time: poll input until the stage has the size,
    // for at most two seconds.
    bool stageBecomes(rt::WindowBackend& w, int width, int height) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            w.pollInput(*runtime);
            if (runtime->stage().stageWidth() == width && runtime->stage().stageHeight() == height) return true;
            SDL_WaitEventTimeout(nullptr, 10);
        }
        return false;
    }
    // The window as the X server has it (not as SDL believes it is), read with xwininfo; empty when
    // it cannot be read.
    static std::string xGeometry(SDL_Window* w) {
        const std::string cmd = std::string("xwininfo -name '") + SDL_GetWindowTitle(w) + "' 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
        if (!p) return {};
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p.get())) out += buf;
        auto field = [&](const std::string& name) {
            auto at = out.find(name);
            return at == std::string::npos ? std::string("?") : std::to_string(std::atoi(out.c_str() + at + name.size()));
        };
        if (out.find("Width:") == std::string::npos) return {};
        return field("Width:") + "x" + field("Height:") + "+" + field("Absolute upper-left X:") + "+" + field("Absolute upper-left Y:");
    }
    // With no window manager only the app moves its window: poll until it is where it should be.
    bool xWindowBecomes(rt::WindowBackend& w, const std::string& geometry) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            w.pollInput(*runtime);
            if (xGeometry(w.window()) == geometry) return true;
            SDL_WaitEventTimeout(nullptr, 10);
        }
        return false;
    }
    bool savedWindowed() const {
        auto p = root / "storage" / core::UserSettings::FILE_NAME;
        std::ifstream f(p);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        return text.find("\"window\": \"windowed\"") != std::string::npos;
    }
};

TEST_F(WindowModeTest, TheFirstStartIsFullScreenOnTheWholeDesktop) {
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->fullScreen());
    EXPECT_TRUE(stageBecomes(*w, kScreenW, kScreenH));
    ASSERT_FALSE(xGeometry(w->window()).empty()) << "xwininfo (x11-utils, scripts/setup installs it) cannot read the window";
    EXPECT_TRUE(xWindowBecomes(*w, "1280x800+0+0")) << xGeometry(w->window());
    EXPECT_FALSE(savedWindowed());
}

TEST_F(WindowModeTest, F11SwitchesToAResizableWindowAndBackWithoutReachingTheApp) {
    auto w = open();
    ASSERT_TRUE(w);
    int keysSeen = 0;
    runtime->stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { ++keysSeen; });
    runtime->stage().addEventListener(rt::KeyboardEvent::KEY_UP, [&](rt::Event&) { ++keysSeen; });
    std::vector<bool> told;
    auto remember = w->onModeChange;
    w->onModeChange = [&](bool on) {
        told.push_back(on);
        remember(on);
    };

    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    w->pollInput(*runtime);
    EXPECT_FALSE(w->fullScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(w->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(stageBecomes(*w, 1024, 768)) << runtime->stage().stageWidth() << "x" << runtime->stage().stageHeight();
    EXPECT_TRUE(xWindowBecomes(*w, "1024x768+128+16")) << xGeometry(w->window());  // centred
    EXPECT_TRUE(savedWindowed());

    // Nobody honours the full-screen request here: the window itself must cover the screen.
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    w->pollInput(*runtime);
    EXPECT_TRUE(w->fullScreen());
    EXPECT_TRUE(stageBecomes(*w, kScreenW, kScreenH));
    EXPECT_TRUE(xWindowBecomes(*w, "1280x800+0+0")) << xGeometry(w->window());
    EXPECT_FALSE(savedWindowed());
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(keysSeen, 0);
}

TEST_F(WindowModeTest, TheNextStartOpensInTheLastModeUnlessTheCommandLineSaysOtherwise) {
    {
        // The inner block destroys the window before stop() takes away the runtime it was created
        // on.
        auto w = open();
        ASSERT_TRUE(w);
        key(SDL_KEYDOWN, SDLK_F11);
        w->pollInput(*runtime);
        ASSERT_FALSE(w->fullScreen());
        runtime->setBackend(nullptr);
    }
    stop();
    start();
    {
        auto w = open();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->fullScreen()) << "the window mode was not remembered";
        EXPECT_TRUE(stageBecomes(*w, 1024, 768));
    }
    stop();
    start();
    {
        // The command line beats the saved windowed mode and also replaces it, which is why the
        // plain open() after the next restart is full screen.
        auto w = open(true);  // --fullscreen
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->fullScreen());
        EXPECT_FALSE(savedWindowed());
    }
    stop();
    start();
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->fullScreen());
    // The saved mode is full screen by now, so a window here can only come from the argument.
    EXPECT_FALSE(open(false)->fullScreen());  // --windowed
}

}  // namespace
