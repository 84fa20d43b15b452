// Editing an input field at its caret: the field's own operations, the stage's keys, taps, paste and
// IME composition, and the caret overlay's blink on the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/FontCache.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextCaret.h"
#include "runtime/TextField.h"

#include <SDL_keycode.h>

using namespace rt;

namespace {
constexpr float kSize = 20;  // Noto Sans CJK ideographs advance exactly one em

std::shared_ptr<TextField> inputField(const std::string& text = "", int maxChars = 0) {
    auto t = std::make_shared<TextField>();
    TextField::Format f;
    f.size = kSize;
    t->setFormat(f);
    t->type = TextField::Type::Input;
    t->fieldWidth = 400;
    t->fieldHeight = 40;
    t->maxChars = maxChars;
    t->setText(text);
    return t;
}

float measure(const std::string& s) { return FontCache::shared().measure(s, kSize, false); }

// One editing step: c N (caret to N), i TEXT (insert), b (backspace), d (delete), l r h e (moves),
// p TEXT (compose), m (commit the composition).
struct Step {
    char op;
    std::string arg;
};
void apply(TextField& t, const Step& s) {
    switch (s.op) {
    case 'c': t.setCaret(std::stoi(s.arg)); break;
    case 'i': t.insertText(s.arg); break;
    case 'b': t.backspace(); break;
    case 'd': t.deleteForward(); break;
    case 'l': t.moveCaret(TextField::Move::Left); break;
    case 'r': t.moveCaret(TextField::Move::Right); break;
    case 'h': t.moveCaret(TextField::Move::Home); break;
    case 'e': t.moveCaret(TextField::Move::End); break;
    case 'p': t.setComposition(s.arg); break;
    case 'm': t.commitComposition(); break;
    default: FAIL() << "unknown step " << s.op;
    }
}
}  // namespace

TEST(TextEditing, EditsHappenAtTheCaret) {
    struct Case {
        const char* name;
        std::string start;
        int maxChars;
        std::vector<Step> steps;
        std::string text;
        int caret;
    } cases[] = {
        {"insert in the middle", "abcd", 0, {{'c', "2"}, {'i', "XY"}}, "abXYcd", 4},
        {"insert at the start", "abcd", 0, {{'h', ""}, {'i', "X"}}, "Xabcd", 1},
        {"backspace at the start does nothing", "abc", 0, {{'c', "0"}, {'b', ""}}, "abc", 0},
        {"backspace at the end", "abc", 0, {{'b', ""}}, "ab", 2},
        {"delete at the start", "abc", 0, {{'h', ""}, {'d', ""}}, "bc", 0},
        {"delete at the end does nothing", "abc", 0, {{'d', ""}}, "abc", 3},
        {"moves stop at both ends", "ab", 0, {{'r', ""}, {'h', ""}, {'l', ""}, {'l', ""}}, "ab", 0},
        {"caret past the end is clamped", "ab", 0, {{'c', "9"}, {'i', "!"}}, "ab!", 3},
        {"CJK backspace and delete in the middle", "你好世界", 0, {{'c', "2"}, {'b', ""}, {'d', ""}}, "你界", 1},
        {"4-byte characters are one step each", "a😀𠀋b", 0, {{'c', "1"}, {'r', ""}, {'i', "x"}}, "a😀x𠀋b", 3},
        {"backspace removes a whole 4-byte character", "a😀𠀋b", 0, {{'c', "3"}, {'b', ""}, {'b', ""}}, "ab", 1},
        {"typing is cut to the limit in the middle", "abc", 5, {{'c', "1"}, {'i', "XYZW"}}, "aXYbc", 3},
        {"a full field takes nothing", "abcde", 5, {{'c', "2"}, {'i', "X"}}, "abcde", 2},
        {"control characters are dropped", "", 0, {{'i', "a\tb\nc\x7f"}}, "abc", 3},
        {"a commit is inserted at the caret", "ab", 0, {{'c', "1"}, {'p', "你好"}, {'m', ""}}, "a你好b", 3},
        {"a commit is cut to the limit", "ab", 4, {{'c', "1"}, {'p', "你好世"}, {'m', ""}}, "a你好b", 3},
        {"a commit into a full field is lost", "abcd", 4, {{'p', "你"}, {'m', ""}}, "abcd", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = inputField(c.start, c.maxChars);
        EXPECT_EQ(t->caret(), t->length());  // setText leaves the caret at the end
        for (const auto& s : c.steps) apply(*t, s);
        EXPECT_EQ(t->text(), c.text);
        EXPECT_EQ(t->caret(), c.caret);
        EXPECT_EQ(t->composition(), "");
    }
}

TEST(TextEditing, ATapPutsTheCaretAtTheNearestBoundary) {
    // Ideographs are 20 px wide from the gutter: boundaries at 2, 22, 42, 62, 82.
    struct Case {
        float x;
        int index;
    } cjk[] = {{-30, 0}, {2, 0}, {11.5f, 0}, {12.5f, 1}, {40, 2}, {75, 4}, {500, 4}};
    auto t = inputField("你好世界");
    for (auto c : cjk) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(t->indexAt(c.x, 20), c.index);
    }
    // Mixed widths: a tap a little left or right of each boundary finds it.
    const std::string mixed = "iW你😀m";
    const std::vector<std::string> prefixes = {"", "i", "iW", "iW你", "iW你😀", "iW你😀m"};
    auto m = inputField(mixed);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        SCOPED_TRACE(i);
        const float bx = TextField::GUTTER + measure(prefixes[i]);
        EXPECT_EQ(m->indexAt(bx - 2, 20), int(i));
        EXPECT_EQ(m->indexAt(bx + 2, 20), int(i));
    }
    // Masked text is tapped by its masks, the same count of characters.
    auto p = inputField("你好世界");
    p->displayAsPassword = true;
    EXPECT_EQ(p->indexAt(TextField::GUTTER + measure("**") + 1, 20), 2);
}

TEST(TextEditing, TheCaretBarStandsAtItsBoundary) {
    auto t = inputField("你好世界");
    t->setCaret(1);
    EXPECT_FLOAT_EQ(t->caretRect().x, TextField::GUTTER + 20 + 1);
    t->moveCaret(TextField::Move::End);
    EXPECT_FLOAT_EQ(t->caretRect().x, TextField::GUTTER + 80 + 1);
    // Trailing spaces are part of the text the caret follows.
    auto s = inputField("ab ");
    EXPECT_FLOAT_EQ(s->caretRect().x, TextField::GUTTER + measure("ab ") + 1);
    EXPECT_GT(measure("ab "), measure("ab"));
}

TEST(TextEditing, ALongLineScrollsToKeepTheCaretInTheBox) {
    auto t = inputField("一二三四五六七八九十一二三四五六七八九十");  // 400 px of text
    t->fieldWidth = 204;  // 200 inside the gutters
    struct Case {
        const char* name;
        TextField::Move move;
        int steps;
        float lineX;  // where the line starts, scrolled
    } cases[] = {
        {"at the end the last ideograph is in view", TextField::Move::End, 1, TextField::GUTTER - (400 + 3 - 200)},
        {"moving left inside the view does not scroll", TextField::Move::Left, 5, TextField::GUTTER - (400 + 3 - 200)},
        {"home scrolls back to the start", TextField::Move::Home, 1, TextField::GUTTER},
        {"moving right inside the view does not scroll", TextField::Move::Right, 9, TextField::GUTTER},
        {"past the right edge scrolls just enough", TextField::Move::Right, 2, TextField::GUTTER - (220 + 3 - 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.steps; ++i) t->moveCaret(c.move);
        EXPECT_FLOAT_EQ(t->lines().at(0).x, c.lineX);
        const Rect bar = t->caretRect();
        EXPECT_GE(bar.x, 0);
        EXPECT_LE(bar.x + bar.width, t->fieldWidth);
        EXPECT_EQ(t->indexAt(bar.x, 20), t->caret());  // a tap on the bar finds the caret again
    }
}

TEST(TextEditing, TheCompositionIsShownUnderlinedAtTheCaretAndMaskedInPasswords) {
    auto t = inputField("张三");
    t->setCaret(1);
    t->setComposition("xiao", 2);
    EXPECT_EQ(t->text(), "张三");
    EXPECT_EQ(t->displayText(), "张xiao三");
    auto under = t->compositionRects();
    ASSERT_EQ(under.size(), 1u);
    EXPECT_FLOAT_EQ(under[0].x, TextField::GUTTER + 20);
    EXPECT_NEAR(under[0].width, measure("xiao"), 0.01);
    EXPECT_FLOAT_EQ(t->caretRect().x, TextField::GUTTER + measure("张xi") + 1);  // the IME's cursor
    t->setComposition("小");
    EXPECT_EQ(t->displayText(), "张小三");
    EXPECT_TRUE(t->commitComposition());
    EXPECT_EQ(t->text(), "张小三");
    EXPECT_TRUE(t->compositionRects().empty());

    auto p = inputField("ab");
    p->displayAsPassword = true;
    p->setComposition("你好");
    EXPECT_EQ(p->displayText(), "****");
    EXPECT_EQ(p->lines().at(0).text, "****");
    // Nothing composed shows in a full field: none of it could go in.
    auto full = inputField("abcd", 4);
    full->setComposition("你");
    EXPECT_EQ(full->displayText(), "abcd");
    EXPECT_TRUE(full->compositionRects().empty());
}

class StageEditing : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Container> box = std::make_shared<Container>();
    std::shared_ptr<TextField> field = inputField("", 20);
    int changes = 0;
    std::vector<const TextField*> told;
    void SetUp() override {
        box->x = 100;
        box->y = 100;
        field->x = 50;
        field->y = 20;
        box->addChild(field);
        stage->addChild(box);
        field->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        stage->setTextInputHook([this](const TextField* f) { told.push_back(f); });
        told.clear();
    }
    void tapField(float lx) {
        stage->pointerDown(150 + lx, 140);
        stage->pointerUp(150 + lx, 140);
    }
    void key(int code) {
        stage->keyDown(code);
        stage->keyUp(code);
    }
};

TEST_F(StageEditing, KeysTapsAndPasteEditAtTheCaret) {
    tapField(5);
    ASSERT_EQ(stage->focus(), field);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), field.get());  // the window starts text input for it
    stage->textInput("你好世界");
    tapField(TextField::GUTTER + 41);  // between 好 and 世
    EXPECT_EQ(field->caret(), 2);
    stage->textInput("们");
    EXPECT_EQ(field->text(), "你好们世界");
    key(SDLK_LEFT);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "你们世界");
    key(SDLK_END);
    key(SDLK_DELETE);  // nothing after the caret
    key(SDLK_HOME);
    key(SDLK_DELETE);
    EXPECT_EQ(field->text(), "们世界");
    EXPECT_EQ(field->caret(), 0);
    key(SDLK_RIGHT);
    stage->paste("ab");
    EXPECT_EQ(field->text(), "们ab世界");
    EXPECT_EQ(changes, 5);  // typed, typed, backspace, delete, paste (the delete at the end changed nothing)
    // A listener refusing typed text refuses pasted text too.
    auto id = field->addEventListener(TextInputEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    stage->paste("zz");
    EXPECT_EQ(field->text(), "们ab世界");
    field->removeEventListener(id);
    stage->pointerDown(5, 5);  // elsewhere: focus goes, and text input with it
    EXPECT_EQ(told.back(), nullptr);
}

TEST_F(StageEditing, APasswordLongerThanTheLimitIsCutWhetherTypedOrPasted) {
    const std::string pw21 = "abcdefghij0123456789X";
    for (bool pasted : {false, true}) {
        SCOPED_TRACE(pasted);
        field->setText("");
        field->displayAsPassword = true;
        tapField(5);
        if (pasted) stage->paste(pw21);
        else
            for (char c : pw21) stage->textInput(std::string(1, c));
        EXPECT_EQ(field->text(), pw21.substr(0, 20));
        EXPECT_EQ(field->displayText(), std::string(20, '*'));
        // A pasted line break (copied with the password) is not part of it.
        field->setText("");
        stage->paste("secret77\n");
        EXPECT_EQ(field->text(), "secret77");
    }
}

TEST_F(StageEditing, ACompositionIsShownUntilCommittedAndTheKeysAreTheImesMeanwhile) {
    tapField(5);
    stage->textInput("ab");
    key(SDLK_LEFT);
    stage->textEditing("zhang", 5);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->displayText(), "azhangb");
    const int before = changes;
    key(SDLK_BACKSPACE);  // the IME's own editing of what it composes
    key(SDLK_LEFT);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caret(), 1);
    stage->textEditing("张", 1);
    EXPECT_EQ(field->displayText(), "a张b");
    stage->textInput("张");  // the commit, as SDL sends it
    EXPECT_EQ(field->text(), "a张b");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->caret(), 2);
    EXPECT_EQ(changes, before + 1);
    // The IME giving up ends the composition without text; so does the focus leaving.
    stage->textEditing("li");
    stage->textEditing("");
    EXPECT_EQ(field->displayText(), "a张b");
    stage->textEditing("wang");
    stage->setFocus(nullptr);
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "a张b");
    // A commit is cut to the room left, like typing.
    field->setText("一二三四五六七八九十一二三四五六七八九");
    tapField(390);  // after the text
    stage->textEditing("shijie");
    stage->textInput("世界");
    EXPECT_EQ(field->text(), "一二三四五六七八九十一二三四五六七八九世");
}

TEST_F(StageEditing, TheCaretBlinksOnTheClockAndRestartsWhenItMoves) {
    Clock clock;
    clock.makeCurrent();
    auto caret = stage->caretOverlay();
    tapField(5);
    stage->textInput("你好");
    // Just above the field, with its transform.
    ASSERT_EQ(caret->parent(), box.get());
    EXPECT_EQ(box->getChildAt(1), caret);
    EXPECT_EQ(caret->x, field->x);
    EXPECT_TRUE(caret->barShown());
    ASSERT_EQ(caret->commands().size(), 1u);
    EXPECT_FLOAT_EQ(caret->commands()[0].x, field->caretRect().x);
    struct At {
        double ms;
        bool shown;
    } blink[] = {{499, true}, {500, false}, {999, false}, {1000, true}, {1700, false}};
    for (auto b : blink) {
        SCOPED_TRACE(b.ms);
        clock.advanceTo(b.ms);
        caret->refresh();
        EXPECT_EQ(caret->barShown(), b.shown);
        EXPECT_EQ(caret->commands().size(), b.shown ? 1u : 0u);
    }
    key(SDLK_LEFT);  // at 1700: a move shows the bar at once, for half a period
    EXPECT_TRUE(caret->barShown());
    EXPECT_FLOAT_EQ(caret->commands()[0].x, field->caretRect().x);
    clock.advanceTo(2199);
    caret->refresh();
    EXPECT_TRUE(caret->barShown());
    // The composition is underlined even while the bar is off.
    stage->textEditing("xiao");
    clock.advanceTo(2200 + 600);
    caret->refresh();
    EXPECT_FALSE(caret->barShown());
    EXPECT_EQ(caret->commands().size(), 1u);
    EXPECT_NEAR(caret->commands()[0].w, measure("xiao"), 0.01);
    // A press on the caret's bar still lands on the field.
    stage->textInput("小");
    Rect bar = field->caretRect();
    Point at = field->localToGlobal({bar.x + 1, bar.y + bar.height / 2});
    stage->pointerDown(at.x, at.y);
    stage->pointerUp(at.x, at.y);
    EXPECT_EQ(stage->focus(), field);
    // Focus elsewhere takes the caret away; so does the field leaving the stage.
    stage->setFocus(nullptr);
    EXPECT_EQ(caret->parent(), nullptr);
    tapField(5);
    EXPECT_EQ(caret->parent(), box.get());
    box->removeChild(field.get());
    caret->refresh();
    EXPECT_EQ(caret->parent(), nullptr);
}
