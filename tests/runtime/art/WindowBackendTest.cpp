/*
 * Feeds SDL events through a window backend and checks what the stage, the runtime and the system
 * clipboard make of them. The fixture joins a 320 x 200 runtime to an SDL window; push() only
 * queues an event, and pollInput() is what delivers it. Stage listeners installed in SetUp log
 * focus changes, exit requests and key presses in arrival order, and tests compare that log as a
 * whole. Flags read by the listeners at dispatch time let a test refuse an exit, so they must be
 * set before the poll they are meant for.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Device.h"
#include "runtime/Event.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/backend/WindowBackend.h"

namespace fs = std::filesystem;

// SDL's dummy video driver gives a real window object without a display: the device events the
// backend turns into stage events are pushed into SDL's queue as a desktop would send them.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        // The process id keeps test processes that run at the same time out of each other's
        // storage; TearDown empties the path for the next test in this process.
        dir = fs::temp_directory_path() / ("kv_window_" + std::to_string(::getpid()));
        rt::Runtime::Options o;
        o.screenWidth = 320;
        o.screenHeight = 200;
        o.headless = false;
        o.assetDir = (dir / "none").string();
        o.storageDir = (dir / "s").string();
        o.documentsDir = (dir / "d").string();
        runtime = std::make_unique<rt::Runtime>(o);
        window = rt::WindowBackend::create(*runtime, "test", false);  // a window: these tests move and resize it
        // A skip in SetUp leaves out the test body but not TearDown, which therefore has to cope
        // with a null window.
        if (!window) GTEST_SKIP() << "no SDL video driver here";
        runtime->setBackend(window.get());
        // Opening a window can queue events of its own. Left in place, they would be delivered by
        // the first pollInput() and could add entries to the log that no test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (const char* type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::EXITING})
            runtime->stage().addEventListener(type, [this](rt::Event& e) {
                seen.push_back(e.type);
                // The event is logged before it is refused, so a refused exit still shows up in
                // `seen`.
                if (e.type == rt::Event::EXITING && keepRunning) e.preventDefault();
            });
        runtime->stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, [this](rt::Event& e) {
            seen.push_back("key " + std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
        });
    }
    void TearDown() override {
        // The runtime was given a raw pointer, so it is detached before the window goes. The
        // window was created from the runtime and is released ahead of it.
        if (runtime) runtime->setBackend(nullptr);
        window.reset();
        runtime.reset();
        fs::remove_all(dir);
        rt::Log::setQuiet(false);
    }
    // Takes the event by value, so a caller can change a few fields of its own copy and push it
    // again. The assertion returns from this helper only: after a failed push the test body
    // carries on.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Sends the press without a release; a test that needs KEYUP builds that event itself.
    void key(SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.windowID = SDL_GetWindowID(window->window());
        push(e);
    }
    // SDL hands over a buffer that the caller must release with SDL_free, so the text is copied
    // out first. The null check matters because a std::string can't be built from a null pointer.
    std::string clipboard() {
        char* c = SDL_GetClipboardText();
        std::string t = c ? c : "";
        SDL_free(c);
        return t;
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window->window());
        push(e);
    }
    fs::path dir;
    std::unique_ptr<rt::Runtime> runtime;
    std::unique_ptr<rt::WindowBackend> window;
    std::vector<std::string> seen;
    // Read by the EXITING listener at dispatch, so a test can refuse one exit and allow the next.
    bool keepRunning = false;
};

// All five events are queued before a single poll, so the expected list checks their order too.
// Escape arrives as BACK and F1 as MENU, while an ordinary key keeps its SDL code: SDLK_a gives
// "key 97".
TEST_F(WindowBackendTest, DeviceEventsBecomeStageEvents) {
    key(SDLK_ESCAPE);
    key(SDLK_F1);
    key(SDLK_a);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pollInput(*runtime);
    EXPECT_EQ(seen, (std::vector<std::string>{"key " + std::to_string(rt::KeyboardEvent::BACK),
                                              "key " + std::to_string(rt::KeyboardEvent::MENU),
                                              "key " + std::to_string(int(SDLK_a)), rt::Event::DEACTIVATE,
                                              rt::Event::ACTIVATE}));
}

TEST_F(WindowBackendTest, ThePointerIsTheMouseOrTheFirstFinger) {
    auto target = std::make_shared<rt::Shape>();
    // Covers the whole stage, so every press in this test lands on an object.
    target->fillRect(0, 0, 320, 200, 0xffffff);
    runtime->stage().addChild(target);
    std::vector<std::string> pointer;
    for (const char* t : {rt::PointerEvent::MOUSE_DOWN, rt::PointerEvent::MOUSE_UP})
        runtime->stage().addEventListener(t, [&](rt::Event& e) {
            auto& p = static_cast<rt::PointerEvent&>(e);
            pointer.push_back(e.type + " " + std::to_string(int(p.stageX)) + "," + std::to_string(int(p.stageY)));
        });
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window: 0.5 of 320 is 160 and 0.25 of 200 is
    // 50, hence "160,50" below. Mouse positions are already in window units.
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.tfinger.fingerId = 8;  // a second finger is not a pointer
    e.tfinger.x = 0.1f;
    push(e);
    // The id is still 8 here, so the second finger lifts while the first is down. That must not
    // end the first finger's press, whose mouseUp comes only with the next push.
    e.type = SDL_FINGERUP;
    push(e);
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    push(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 20;
    push(m);
    window->pollInput(*runtime);
    EXPECT_EQ(pointer, (std::vector<std::string>{"mouseDown 160,50", "mouseUp 160,50", "mouseDown 10,20"}));
}

// A quit request is dispatched as EXITING, and preventDefault() keeps quitRequested() false. Each
// request gets its own poll because keepRunning changes in between; the two log entries show that
// a refusal doesn't silence the next request.
TEST_F(WindowBackendTest, ClosingTheWindowIsExitingAndCanBeRefused) {
    keepRunning = true;
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    window->pollInput(*runtime);
    EXPECT_FALSE(runtime->quitRequested());
    keepRunning = false;
    push(q);
    window->pollInput(*runtime);
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(seen, (std::vector<std::string>{rt::Event::EXITING, rt::Event::EXITING}));
}

// Orientation follows the window's shape: 200 x 320 reads "default", and 480 x 300 reads
// "rotatedLeft" again. Each turn is announced once, and the new size is expected on the stage
// after the poll that follows the resize.
TEST_F(WindowBackendTest, AWindowTurnedTallerThanWideIsPortrait) {
    std::vector<std::string> turns;
    runtime->stage().addEventListener(rt::OrientationEvent::ORIENTATION_CHANGE, [&](rt::Event& e) {
        turns.push_back(static_cast<rt::OrientationEvent&>(e).afterOrientation);
    });
    EXPECT_EQ(runtime->device().orientation(), "rotatedLeft");  // a 320 x 200 screen starts in landscape
    SDL_SetWindowSize(window->window(), 200, 320);
    window->pollInput(*runtime);
    EXPECT_EQ(runtime->stage().stageWidth(), 200);
    EXPECT_EQ(runtime->stage().stageHeight(), 320);
    SDL_SetWindowSize(window->window(), 480, 300);
    window->pollInput(*runtime);
    EXPECT_EQ(turns, (std::vector<std::string>{"default", "rotatedLeft"}));
    EXPECT_EQ(runtime->device().orientation(), "rotatedLeft");
}

// Leaving the app hangs on the release of Back and passes two gates: KEY_UP can be cancelled, and
// if it isn't, EXITING can still be refused. Only when both let it through is quitRequested()
// true.
TEST_F(WindowBackendTest, ReleasingBackLeavesTheAppUnlessCancelled) {
    bool cancelBack = true;
    runtime->stage().addEventListener(rt::KeyboardEvent::KEY_UP, [&](rt::Event& e) {
        if (cancelBack && static_cast<rt::KeyboardEvent&>(e).keyCode == rt::KeyboardEvent::BACK) e.preventDefault();
    });
    // Polls at once, so each release is judged by the flags as they stand at that moment.
    auto release = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(window->window());
        push(e);
        window->pollInput(*runtime);
    };
    release(SDLK_ESCAPE);  // cancelled
    release(SDLK_F1);      // menu has no default here
    EXPECT_FALSE(runtime->quitRequested());
    // The fixture logs no KEY_UP, so an empty log means the cancelled release never got as far as
    // EXITING.
    EXPECT_TRUE(seen.empty());
    cancelBack = false;
    keepRunning = true;  // the app may still refuse to exit
    release(SDLK_ESCAPE);
    EXPECT_FALSE(runtime->quitRequested());
    keepRunning = false;
    // The system Back key takes the same path as Escape.
    release(SDLK_AC_BACK);
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{rt::Event::EXITING, rt::Event::EXITING}));
}

TEST_F(WindowBackendTest, TextInputIsOnWhileAFieldHasFocusAndTakesCompositionCommitsAndPaste) {
    auto field = std::make_shared<rt::TextField>();
    field->type = rt::TextField::Type::Input;
    field->fieldWidth = 200;
    field->fieldHeight = 40;
    field->x = 10;
    field->y = 10;
    runtime->stage().addChild(field);
    EXPECT_FALSE(SDL_IsTextInputActive());  // no IME window over a game
    // These calls go straight to the stage and need no poll. The point lies inside the field,
    // which spans 10 to 210 across and 10 to 50 down, so the press gives it focus.
    runtime->stage().pointerDown(20, 20);
    runtime->stage().pointerUp(20, 20);
    ASSERT_EQ(runtime->stage().focus(), field);
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "ni", sizeof e.edit.text);
    e.edit.start = 2;
    e.edit.windowID = SDL_GetWindowID(window->window());
    push(e);
    window->pollInput(*runtime);
    // Unfinished IME text is held apart from the field's text until a commit arrives, and the
    // commit then clears it.
    EXPECT_EQ(field->composition(), "ni");
    EXPECT_EQ(field->text(), "");
    // SDL_Event is a union, so it is zeroed before being reused as another kind; otherwise bytes
    // of the editing event would linger in the new one.
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "你", sizeof e.text.text);
    e.text.windowID = SDL_GetWindowID(window->window());
    push(e);
    window->pollInput(*runtime);
    EXPECT_EQ(field->text(), "你");
    EXPECT_EQ(field->composition(), "");

    // The trailing line break is there to be dropped: the paste must add just the two characters
    // to this field.
    ASSERT_EQ(SDL_SetClipboardText("好的\n"), 0);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = KMOD_LCTRL;
    e.key.windowID = SDL_GetWindowID(window->window());
    push(e);
    // A bare key press must not insert a letter either, since characters arrive through
    // SDL_TEXTINPUT.
    key(SDLK_v);  // without Ctrl, no paste
    window->pollInput(*runtime);
    EXPECT_EQ(field->text(), "你好的");

    runtime->stage().setFocus(nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowBackendTest, ShiftExtendsAndCtrlCopiesAndCutsToTheSystemClipboardButNeverAPassword) {
    auto field = std::make_shared<rt::TextField>();
    field->type = rt::TextField::Type::Input;
    field->fieldWidth = 200;
    field->fieldHeight = 40;
    field->x = 10;
    field->y = 10;
    runtime->stage().addChild(field);
    runtime->stage().pointerDown(20, 20);
    runtime->stage().pointerUp(20, 20);
    ASSERT_EQ(runtime->stage().focus(), field);
    field->setText("小明😀");

    // Two steps left from the end select the last two characters, so the emoji counts as one step
    // despite its several bytes. One press uses the left Shift and the other the right, as both
    // must extend the selection.
    key(SDLK_LEFT, KMOD_LSHIFT);
    key(SDLK_LEFT, KMOD_RSHIFT);
    key(SDLK_c, KMOD_LCTRL);
    window->pollInput(*runtime);
    EXPECT_EQ(field->selectedText(), "明😀");
    EXPECT_EQ(clipboard(), "明😀");
    // Home drops the old selection and moves to the start, so Shift+Right then selects just the
    // first character for the cut.
    key(SDLK_HOME);
    key(SDLK_RIGHT, KMOD_LSHIFT);
    key(SDLK_x, KMOD_LGUI);  // Cmd on a Mac
    window->pollInput(*runtime);
    EXPECT_EQ(field->text(), "明😀");
    EXPECT_EQ(clipboard(), "小");

    field->displayAsPassword = true;
    field->setText("secret77");
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_c, KMOD_LCTRL);
    key(SDLK_x, KMOD_LCTRL);
    window->pollInput(*runtime);
    // An end of 8 shows that select-all did cover the password. Copy and cut therefore had
    // something to take, and the unchanged text and clipboard mean they declined it.
    EXPECT_EQ(field->selectionEnd(), 8);
    EXPECT_EQ(field->text(), "secret77");
    EXPECT_EQ(clipboard(), "小");
}
