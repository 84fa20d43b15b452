/*
 * Runs short text scripts through a ScriptRunner against a headless runtime, whose stage is 200 by
 * 120 and shows one panel with a button, a counter and a lamp. A click on the button raises the
 * counter and moves button and lamp to their second frames, so a script's taps can be seen in
 * text, frames and pixels. A script is loaded first, which checks its syntax, and then run, which
 * acts on the stage and stops at the first failure. Both steps report through the runner's error
 * text and exit code.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Clipboard.h"
#include "runtime/Clock.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/backend/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh runtime, panel and runner. The runner is built on the runtime, and the
// runtime is handed a pointer to the backend member, so TearDown takes them apart in the reverse
// order.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        dir = fs::temp_directory_path() / ("kv_script_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        rt::Runtime::Options o;
        o.screenWidth = 200;
        o.screenHeight = 120;
        o.render = true;
        // Nothing is created at this path, so the art the tests use is the module loaded from the
        // string below.
        o.assetDir = (dir / "no-assets").string();
        o.storageDir = (dir / "storage").string();
        o.documentsDir = (dir / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
        runtime->setBackend(&backend);
        // The button is 80 by 64 at (20, 20), so it covers x 20 to 100 and y 20 to 84, with its
        // centre at (60, 52). The lamp covers x 150 to 170 and y 80 to 100. The tap points and
        // pixel checks below depend on these numbers.
        ASSERT_TRUE(runtime->art().loadModuleFromString(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<g kv:symbol="panel">
  <rect width="200" height="120" fill="#2a9df4"/>
  <use href="#btn" kv:name="go_btn" x="20" y="20"/>
  <text kv:name="count_txt" x="120" y="60" font-size="20">0</text>
  <g kv:name="lamp_mc" kv:play="stop"><g kv:frame="1"><rect x="150" y="80" width="20" height="20" fill="#000000"/></g>
    <g kv:frame="2"><rect x="150" y="80" width="20" height="20" fill="#ffcc33"/></g></g>
</g>
<g kv:symbol="btn"><g kv:frame="1"><rect width="80" height="64" fill="#ff0000"/></g><g kv:frame="2"><rect width="80" height="64" fill="#7ccf5a"/></g></g>
</svg>)svg", "script.svg"));
        panel = runtime->art().create("panel");
        panel->name = "Panel";
        runtime->stage().addChild(panel);
        auto btn = panel->getChild<rt::Clip>("go_btn");
        // The lamp is stopped by its kv:play attribute, but the button has none, so it is held on
        // frame 1 here until a click moves it.
        btn->gotoAndStop(1);
        auto count = panel->getChild<rt::TextField>("count_txt");
        auto lamp = panel->getChild<rt::Clip>("lamp_mc");
        // The button keeps the listener, so a strong pointer to the button inside it would form a
        // cycle and neither would be freed.
        std::weak_ptr<rt::Clip> wb = btn, wl = lamp;
        std::weak_ptr<rt::TextField> wc = count;
        // The count lives in the closure, so the first click writes "1" and the second "2". Both
        // frames are already at 2 after the first click and stay there.
        btn->addEventListener(rt::PointerEvent::CLICK, [wb, wc, wl, n = 0](rt::Event&) mutable {
            ++n;
            if (auto c = wc.lock()) c->setText(std::to_string(n));
            if (auto b = wb.lock()) b->gotoAndStop(2);
            if (auto l = wl.lock()) l->gotoAndStop(2);
        });
        runner = std::make_unique<rt::ScriptRunner>(*runtime);
        runner->setScreenshotDir((dir / "shots").string());
    }
    void TearDown() override {
        runner.reset();
        panel.reset();
        // Detaches the backend while both it and the runtime still exist.
        runtime->setBackend(nullptr);
        runtime.reset();
        fs::remove_all(dir);
        rt::Log::setQuiet(false);
    }
    fs::path dir;
    rt::HeadlessBackend backend;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<rt::Clip> panel;
    std::unique_ptr<rt::ScriptRunner> runner;
};

}  // namespace

TEST_F(ScriptRunnerTest, LinesThatDoNotParseNameTheirFileAndLine) {
    // The fragment is the part of the message that must appear. For the waits given in frames, the
    // run test below gets 12 frames for 500 ms; at that rate 90000 frames take 3750 s, more than
    // the 3600 s allowed.
    struct Case {
        const char* line;
        const char* fragment;
    } cases[] = {
        {"tap 10", "usage: tap"},
        {"jump 3 4", "unknown command \"jump\""},
        {"expect colour Panel", "unknown command \"expect colour\""},
        {"wait soon", "usage: wait"},
        {"text \"unclosed", "unclosed quote"},
        {"screenshot ../escape", "no folders"},
        {"expect frame Panel/lamp_mc two", "usage: expect frame"},
        {"press 1 2 3", "usage: press X Y"},
        {"wait 100000000s", "at most 1 hour"},
        {"wait 1e30", "at most 1 hour"},
        {"wait 90000 frames", "at most 1 hour"},
        {"wait 90000f", "at most 1 hour"},
        {"paste", "usage: paste"},
        {"compose", "usage: compose"},
        {"compose \"ni\" end", "usage: compose"},
        {"focus out now", "usage: focus out"},
        {"focus", "unknown command \"focus\""},
    };
    for (const auto& c : cases) {
        // The bad line comes second, after a comment, so the expected number 2 shows that comment
        // lines are counted too.
        std::string text = std::string("# a comment\n") + c.line + "\nwait 1 frames\n";
        EXPECT_FALSE(runner->loadString(text, "bad.kvs")) << c.line;
        // A match searched backwards from position 0 can only be at the start, so this checks the
        // prefix.
        EXPECT_EQ(runner->error().rfind("bad.kvs:2: ", 0), 0u) << runner->error();
        EXPECT_NE(runner->error().find(c.fragment), std::string::npos) << runner->error();
        EXPECT_EQ(runner->exitCode(), 1);
    }
}

TEST_F(ScriptRunnerTest, TapsExpectsWaitsAndScreenshots) {
    std::string seen;
    // A command name may be two words, and the handler gets only what follows them, here "Panel".
    // It is added before loading because an unknown command already fails there.
    runner->addCommand("expect screen", [&](const std::vector<std::string>& a, std::string& err) {
        seen = a.empty() ? "" : a[0];
        if (seen == "Panel") return true;
        err = "expected screen " + seen;
        return false;
    });
    // A tap on a path hits the centre of the bounds, (60, 52) for the button, so both taps land on
    // the same point and the counter goes from 0 to 1 to 2.
    ASSERT_TRUE(runner->loadString(R"(
expect screen Panel
expect visible */go_btn
expect frame Panel/go_btn 1
expect text Panel/count_txt "0"
screenshot before
tap Panel/go_btn        # the centre of its bounds
expect text **/count_txt "1"
tap 60 52
expect text Panel/count_txt 2
expect frame Panel/lamp_mc 2
wait 500
wait 3 frames
screenshot after
)", "run.kvs"))
        << runner->error();
    // Read after loading, so the difference below counts the run's frames alone.
    std::uint64_t frames0 = runtime->frameCount();
    ASSERT_TRUE(runner->run()) << runner->error();
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_EQ(seen, "Panel");
    EXPECT_GE(runtime->clock().now(), 500.0);
    // two taps of three input frames each, 12 frames for 500 ms, then 3
    EXPECT_EQ(runtime->frameCount() - frames0, 6u + 12u + 3u);

    for (const char* name : {"before", "after"}) {
        fs::path png = dir / "shots" / (std::string(name) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        SDL_Surface* raw = IMG_Load(png.string().c_str());
        ASSERT_NE(raw, nullptr);
        // A PNG may load in another pixel layout; after this each pixel is one 32-bit value with
        // red, green and blue in its low 24 bits.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_EQ(s->w, 200);
        // The pitch is in bytes, so a quarter of it is the row length in pixels. The mask drops
        // alpha.
        auto px = [&](int x, int y) { return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff; };
        bool after = std::string(name) == "after";
        EXPECT_EQ(px(60, 50), after ? 0x7ccf5au : 0xff0000u) << name;  // the button's frame
        EXPECT_EQ(px(160, 90), after ? 0xffcc33u : 0x000000u) << name;  // the lamp's frame
        // This point lies outside both button and lamp, so it keeps the panel's own fill in both
        // shots.
        EXPECT_EQ(px(5, 110), 0x2a9df4u) << name;
        SDL_FreeSurface(s);
    }
}

TEST_F(ScriptRunnerTest, AFailingExpectationStopsTheRunAtItsLine) {
    ASSERT_TRUE(runner->loadString("wait 1 frames\nexpect text Panel/count_txt \"9\"\ntap 60 52\n", "fail.kvs"));
    EXPECT_FALSE(runner->run());
    EXPECT_EQ(runner->exitCode(), 1);
    // The failing line counts as run: the wait and the expectation make 2.
    EXPECT_EQ(runner->linesRun(), 2);
    EXPECT_EQ(runner->error(), "fail.kvs:2: expected text \"9\" at Panel/count_txt, found \"0\"");
    EXPECT_EQ(panel->getChild<rt::TextField>("count_txt")->text(), "0");  // the tap never ran

    // The same runner takes a new script after a failure, and its line numbers start again at 1.
    ASSERT_TRUE(runner->loadString("expect exists Panel/nothing_here\n", "fail.kvs"));
    EXPECT_FALSE(runner->run());
    EXPECT_NE(runner->error().find("fail.kvs:1: expected an object at Panel/nothing_here"), std::string::npos) << runner->error();
}

TEST_F(ScriptRunnerTest, AScriptThatCannotBeOpenedSaysWhy) {
    EXPECT_FALSE(runner->load(dir.string()));
    EXPECT_NE(runner->error().find("it is a directory"), std::string::npos) << runner->error();
    EXPECT_FALSE(runner->load((dir / "missing.kvs").string()));
    // This is the system's own text for a missing file.
    EXPECT_NE(runner->error().find("No such file or directory"), std::string::npos) << runner->error();
}

TEST_F(ScriptRunnerTest, ManyDoubleStarStepsMatchInOnePassPerStep) {
    // A chain 30 deep: trying every split of 22 "**" steps would never end.
    std::shared_ptr<rt::Container> at = std::make_shared<rt::Container>();
    // Builds top, then n0 to n29, each inside the one before. Parents hold their children, so the
    // chain stays alive while the pointer moves down.
    at->name = "top";
    runtime->stage().addChild(at);
    for (int i = 0; i < 30; ++i) {
        auto c = std::make_shared<rt::Container>();
        c->name = "n" + std::to_string(i);
        at->addChild(c);
        at = c;
    }
    std::string path;
    for (int i = 0; i < 22; ++i) path += "**/";
    EXPECT_EQ(runner->findAll(path + "n29").size(), 1u);
    EXPECT_EQ(runner->findAll("top/" + path + "n5/**/n29").size(), 1u);
    // No node is called n30, so the search has to exhaust its possibilities before it can answer.
    EXPECT_EQ(runner->findAll(path + "n29/n30").size(), 0u);
    // Tree order, each once: every node at or below n27.
    auto under = runner->findAll("**/n27/**");
    // A "**" step may also match no level at all, so n27 itself is found along with n28 and n29.
    ASSERT_EQ(under.size(), 3u);
    EXPECT_EQ(under[0]->name, "n27");
    EXPECT_EQ(under[2]->name, "n29");
}

TEST_F(ScriptRunnerTest, TypingPastingAndComposingGoToTheFocusedFieldAtItsCaret) {
    auto field = std::make_shared<rt::TextField>();
    field->name = "name_txt";
    field->type = rt::TextField::Type::Input;
    field->fieldWidth = 160;
    field->fieldHeight = 30;
    // The field spans y 80 to 110, so a tap at its centre falls below the button, which ends at
    // 84.
    field->y = 80;
    // The limit counts characters, not bytes: "a小b" uses 3 of the 6, so the paste of eight digits
    // at the start keeps only "123".
    field->maxChars = 6;
    panel->addChild(field);
    // Composing text leaves the field's text at "ab" until the text line commits it. After the
    // paste the caret stands behind "123", so Delete takes the "a", and Backspace at the end takes
    // the "b".
    ASSERT_TRUE(runner->loadString(R"(
tap Panel/name_txt
text "ab"
key Left
compose "xiao" 2
expect text Panel/name_txt "ab"
compose "小"
text "小"
expect text Panel/name_txt "a小b"
key Home
paste "12345678"
expect text Panel/name_txt "123a小b"
key Delete
key End
key Backspace
expect text Panel/name_txt "123小"
compose ""
)", "edit.kvs"));
    std::vector<std::string> seen;
    field->addEventListener(rt::TextInputEvent::TEXT_INPUT, [&](rt::Event& e) {
        seen.push_back(static_cast<rt::TextInputEvent&>(e).text);
    });
    // Holds -1 until the first change that gives "a小b", so later changes can't overwrite the caret
    // position.
    int composingAt = -1;
    field->addEventListener(rt::Event::CHANGE, [&](rt::Event&) {
        if (composingAt < 0 && field->text() == "a小b") composingAt = field->caret();
    });
    ASSERT_TRUE(runner->run()) << runner->error();
    // Composing raises no input event, and the pasted text arrives whole, before the limit cuts
    // it.
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "小", "12345678"}));
    EXPECT_EQ(composingAt, 2);
    EXPECT_EQ(field->composition(), "");
}

TEST_F(ScriptRunnerTest, KeysTakeModifiersForSelectingCopyingAndPasting) {
    auto field = std::make_shared<rt::TextField>();
    field->name = "name_txt";
    field->type = rt::TextField::Type::Input;
    field->fieldWidth = 160;
    field->fieldHeight = 30;
    field->y = 80;
    panel->addChild(field);
    // Two shifted Lefts select "世界", which is copied and pasted at the end. The cut then puts all
    // six characters on the clipboard. Modifier names ignore case, and ctrl and cmd both work for
    // shortcuts.
    ASSERT_TRUE(runner->loadString(R"(
tap Panel/name_txt
text "你好世界"
key shift+Left
key Shift+Left
key ctrl+c
key End
key cmd+v
expect text Panel/name_txt "你好世界世界"
key ctrl+a
key ctrl+x
expect text Panel/name_txt ""
key ctrl+Insert
key shift+Insert
expect text Panel/name_txt "你好世界世界"
)", "select.kvs"));
    ASSERT_TRUE(runner->run()) << runner->error();
    // The ctrl+Insert came when the field was empty, so a copy with nothing selected must leave
    // the clipboard as it was.
    EXPECT_EQ(runtime->stage().clipboard().text(), "你好世界世界");
    // An unknown key after the modifiers is still an error.
    ASSERT_TRUE(runner->loadString("key ctrl+nosuchkey\n", "bad.kvs"));
    // Key names are looked up when the line runs, so this script loads and fails only here.
    EXPECT_FALSE(runner->run());
    EXPECT_NE(runner->error().find("unknown key \"nosuchkey\""), std::string::npos);
}

TEST_F(ScriptRunnerTest, FocusLinesReachTheDisplayRootAsTheWindowsFocusDoes) {
    std::vector<std::string> seen;
    // One list serves both event types, so it records their order as well as their number.
    for (const char* t : {rt::Event::DEACTIVATE, rt::Event::ACTIVATE})
        runtime->stage().addEventListener(t, [&seen](rt::Event& e) { seen.push_back(e.type); });
    ASSERT_TRUE(runner->loadString("focus out\nfocus in\nfocus out\n", "focus.kvs")) << runner->error();
    const auto frame0 = runtime->frameCount();
    ASSERT_TRUE(runner->run()) << runner->error();
    EXPECT_EQ(seen, (std::vector<std::string>{rt::Event::DEACTIVATE, rt::Event::ACTIVATE, rt::Event::DEACTIVATE}));
    EXPECT_EQ(runtime->frameCount() - frame0, 3u) << "one frame after each, like every input line";
}
