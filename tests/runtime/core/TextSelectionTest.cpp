// Selecting in an input field: the keys (Shift+moves, Ctrl+A, copy, cut, paste) through the stage,
// a drag and a double tap, what replaces or removes a selection, password fields, and the highlight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Clipboard.h"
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
constexpr int SHIFT = KeyboardEvent::SHIFT, CMD = KeyboardEvent::COMMAND;

float measure(const std::string& s) { return FontCache::shared().measure(s, kSize, false); }

class TextSelection : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Container> box = std::make_shared<Container>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    int changes = 0;
    void SetUp() override {
        TextField::Format f;
        f.size = kSize;
        field->setFormat(f);
        field->type = TextField::Type::Input;
        field->fieldWidth = 400;
        field->fieldHeight = 40;
        box->x = 100;
        box->y = 100;
        field->x = 50;
        field->y = 20;
        box->addChild(std::make_shared<Container>());  // the box's art, below the field
        box->addChild(field);
        stage->addChild(box);
        field->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    // Stage point of a field-local x on the text's line.
    Point at(float lx) const { return field->localToGlobal({lx, 20}); }
    void press(float lx) { stage->pointerDown(at(lx).x, at(lx).y); }
    void move(float lx) { stage->pointerMove(at(lx).x, at(lx).y); }
    void release(float lx) { stage->pointerUp(at(lx).x, at(lx).y); }
    void key(int code, int mods = 0) {
        stage->keyDown(code, {}, mods);
        stage->keyUp(code, {}, mods);
    }
    float left() const { return field->lines().front().x; }  // x of the text's first boundary
};

// One input: a key with its modifiers, typed text or pasted text.
struct Act {
    int key = 0, mods = 0;
    std::string text;
    bool paste = false;
};
Act K(int key, int mods = 0) { return {key, mods, {}, false}; }
Act T(std::string t) { return {0, 0, std::move(t), false}; }
Act P(std::string t) { return {0, 0, std::move(t), true}; }
}  // namespace

TEST_F(TextSelection, KeysTypingAndClipboardOnASelection) {
    struct Case {
        const char* name;
        std::string text;
        int maxChars, anchor, caret;
        std::vector<Act> acts;
        std::string wantText;
        int wantAnchor, wantCaret;
        std::string wantClip = "old";
    } cases[] = {
        {"shift+right extends from the caret", "abcd", 0, 1, 1, {K(SDLK_RIGHT, SHIFT), K(SDLK_RIGHT, SHIFT)}, "abcd", 1, 3},
        {"shift+left passes back over the anchor", "abcd", 0, 2, 3, {K(SDLK_LEFT, SHIFT), K(SDLK_LEFT, SHIFT)}, "abcd", 2, 1},
        {"shift+home and shift+end keep the anchor", "abcd", 0, 2, 2, {K(SDLK_HOME, SHIFT)}, "abcd", 2, 0},
        {"shift+end", "abcd", 0, 1, 1, {K(SDLK_END, SHIFT)}, "abcd", 1, 4},
        {"shift+right stops at the end", "ab", 0, 1, 2, {K(SDLK_RIGHT, SHIFT)}, "ab", 1, 2},
        {"left collapses to the start", "abcd", 0, 1, 3, {K(SDLK_LEFT)}, "abcd", 1, 1},
        {"right collapses to the end", "abcd", 0, 3, 1, {K(SDLK_RIGHT)}, "abcd", 3, 3},
        {"home collapses to the text's start", "abcd", 0, 1, 3, {K(SDLK_HOME)}, "abcd", 0, 0},
        {"end collapses to the text's end", "abcd", 0, 3, 1, {K(SDLK_END)}, "abcd", 4, 4},
        {"ctrl+a selects every character", "你好😀", 0, 1, 1, {K(SDLK_a, CMD)}, "你好😀", 0, 3},
        {"4-byte characters are one step", "a😀𠀋b", 0, 1, 1, {K(SDLK_RIGHT, SHIFT), K(SDLK_RIGHT, SHIFT)}, "a😀𠀋b", 1, 3},
        {"a without ctrl selects nothing", "abcd", 0, 2, 2, {K(SDLK_a)}, "abcd", 2, 2},
        {"typing replaces the selection", "abcd", 0, 1, 3, {T("X")}, "aXd", 2, 2},
        {"pasting replaces a backwards selection", "你好世界", 0, 3, 1, {P("😀𠀋")}, "你😀𠀋界", 3, 3},
        {"backspace removes the selection only", "a😀𠀋b", 0, 1, 3, {K(SDLK_BACKSPACE)}, "ab", 1, 1},
        {"delete removes the selection only", "abcd", 0, 3, 0, {K(SDLK_DELETE)}, "d", 0, 0},
        {"ctrl+a then typing replaces everything", "旧名字", 0, 3, 3, {K(SDLK_a, CMD), T("小明")}, "小明", 2, 2},
        {"what is replaced makes room in a full field", "abcd", 4, 0, 2, {T("XYZ")}, "XYcd", 2, 2},
        {"a full field with no selection takes nothing", "abcd", 4, 2, 2, {T("X")}, "abcd", 2, 2},
        {"control characters alone keep the selection", "abcd", 0, 1, 3, {T("\n")}, "abcd", 1, 3},
        {"ctrl+c copies and keeps the selection", "你好世界", 0, 1, 3, {K(SDLK_c, CMD)}, "你好世界", 1, 3, "好世"},
        {"ctrl+x cuts", "a😀𠀋b", 0, 3, 1, {K(SDLK_x, CMD)}, "ab", 1, 1, "😀𠀋"},
        {"copy without a selection keeps the clipboard", "abcd", 0, 2, 2, {K(SDLK_c, CMD), K(SDLK_x, CMD)}, "abcd", 2, 2},
        {"ctrl+v pastes the clipboard over the selection", "abcd", 0, 1, 3, {K(SDLK_v, CMD)}, "aoldd", 4, 4},
        {"shift+insert pastes too", "ab", 0, 1, 1, {K(SDLK_INSERT, SHIFT)}, "aoldb", 4, 4},
        {"cut then paste puts it back", "abcd", 0, 0, 2, {K(SDLK_x, CMD), K(SDLK_END), K(SDLK_v, CMD)}, "cdab", 4, 4, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setFocus(nullptr);
        field->maxChars = c.maxChars;
        field->setText(c.text);
        stage->clipboard().setText("old");
        stage->setFocus(field);
        field->setSelection(c.anchor, c.caret);
        for (const Act& a : c.acts) {
            if (a.key) key(a.key, a.mods);
            else if (a.paste) stage->paste(a.text);
            else stage->textInput(a.text);
        }
        EXPECT_EQ(field->text(), c.wantText);
        EXPECT_EQ(field->anchor(), c.wantAnchor);
        EXPECT_EQ(field->caret(), c.wantCaret);
        EXPECT_EQ(stage->clipboard().text(), c.wantClip);
    }
}

TEST_F(TextSelection, APasswordIsNeverCopiedOrCutButCanBeTypedOver) {
    field->displayAsPassword = true;
    field->setText("secret77");
    stage->clipboard().setText("old");
    stage->setFocus(field);
    key(SDLK_a, CMD);
    ASSERT_EQ(field->selectionEnd() - field->selectionBegin(), 8);
    EXPECT_FALSE(field->copyable());
    key(SDLK_c, CMD);
    key(SDLK_x, CMD);
    EXPECT_EQ(stage->clipboard().text(), "old");
    EXPECT_EQ(field->text(), "secret77");
    EXPECT_TRUE(field->hasSelection());  // a refused cut leaves the selection
    EXPECT_EQ(changes, 0);
    // The masks are highlighted like text; typing still replaces them.
    EXPECT_EQ(field->selectionRects().size(), 1u);
    EXPECT_NEAR(field->selectionRects()[0].width, measure("********"), 0.01);
    stage->textInput("new");
    EXPECT_EQ(field->text(), "new");
    EXPECT_EQ(changes, 1);
    // A double tap on masks shows no words: it takes them all.
    field->selectWordAt(1);
    EXPECT_EQ(field->selectionBegin(), 0);
    EXPECT_EQ(field->selectionEnd(), 3);
}

TEST_F(TextSelection, ADragSelectsAndTheHighlightSitsBehindTheTextInTheFieldsColour) {
    field->setText("你好世界");
    press(left() + 2);  // just right of the first boundary
    EXPECT_EQ(field->caret(), 0);
    move(left() + kSize * 1.4f);
    EXPECT_EQ(field->anchor(), 0);
    EXPECT_EQ(field->caret(), 1);
    move(left() + kSize * 2.9f);
    release(left() + kSize * 3.1f);  // the release's own point counts
    EXPECT_EQ(field->anchor(), 0);
    EXPECT_EQ(field->caret(), 3);
    EXPECT_EQ(field->selectedText(), "你好世");
    move(left() + 2);  // a move after the release selects nothing
    EXPECT_EQ(field->caret(), 3);
    EXPECT_EQ(changes, 0);

    auto caret = stage->caretOverlay();
    auto hl = caret->highlight();
    ASSERT_EQ(hl->parent(), box.get());
    EXPECT_EQ(box->getChildIndex(hl.get()), box->getChildIndex(field.get()) - 1);  // behind the text
    EXPECT_EQ(box->getChildIndex(caret.get()), box->getChildIndex(field.get()) + 1);
    EXPECT_EQ(box->getChildIndex(hl.get()), 1);  // above the box's art
    EXPECT_EQ(hl->x, field->x);
    EXPECT_EQ(hl->y, field->y);
    ASSERT_EQ(hl->commands().size(), 1u);
    const auto& r = hl->commands()[0];
    EXPECT_NEAR(r.x, left(), 0.01);
    EXPECT_NEAR(r.w, 3 * kSize, 0.01);
    EXPECT_FLOAT_EQ(r.h, field->lineHeight());
    EXPECT_EQ(r.rgb, field->format().color);
    EXPECT_LT(r.alpha, 0.5f);  // see-through: the text stays readable over it
    EXPECT_FALSE(caret->barShown());
    EXPECT_TRUE(caret->commands().empty());
    const auto drawn = hl->version();  // an unchanged selection is not drawn again every frame
    caret->refresh();
    caret->refresh();
    EXPECT_EQ(hl->version(), drawn);

    // A drag backwards from the end.
    press(left() + kSize * 4);
    move(left() + kSize * 2);
    release(left() + kSize * 2);
    EXPECT_EQ(field->anchor(), 4);
    EXPECT_EQ(field->caret(), 2);
    // A plain arrow collapses it: the highlight goes and the bar is back.
    key(SDLK_RIGHT);
    EXPECT_FALSE(field->hasSelection());
    EXPECT_EQ(field->caret(), 4);
    EXPECT_EQ(hl->parent(), nullptr);
    EXPECT_TRUE(caret->barShown());
    // Focus leaving drops a selection (the caret stays), and the highlight with it.
    key(SDLK_HOME, SHIFT);
    ASSERT_EQ(hl->parent(), box.get());
    stage->setFocus(nullptr);
    EXPECT_FALSE(field->hasSelection());
    EXPECT_EQ(field->caret(), 0);
    EXPECT_EQ(hl->parent(), nullptr);
    EXPECT_EQ(box->numChildren(), 2);
}

TEST_F(TextSelection, ADoubleTapSelectsTheWordUnderItOnlyWhenQuickAndNear) {
    Clock clock;
    clock.makeCurrent();
    field->setText("hello 世界, ok");
    const float h = left() + measure("he"), ideo = left() + measure("hello 世") - 3;
    struct Case {
        const char* name;
        float first, second;
        double gapMs;
        int begin, end;
    } cases[] = {
        {"a Latin word", h, h + 2, 300, 0, 5},
        {"a run of ideographs", ideo, ideo, 100, 6, 8},
        {"just after a word, that word", left() + measure("hello") + 1, left() + measure("hello") + 1, 100, 0, 5},
        {"too slow: a caret", h, h, Stage::DOUBLE_TAP_MS + 1, 2, 2},
        {"too far: a caret", left() + 1, left() + 1 + Stage::DOUBLE_TAP_PX + 5, 100, -1, -1},
    };
    double t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setFocus(nullptr);
        t += 5000;
        clock.advanceTo(t);
        press(c.first);
        release(c.first);
        clock.advanceTo(t + c.gapMs);
        press(c.second);
        release(c.second);
        if (c.begin < 0) {  // a caret where the second press was
            EXPECT_FALSE(field->hasSelection());
            EXPECT_EQ(field->caret(), field->indexAt(c.second, 20));
            EXPECT_GT(field->caret(), 0);
        } else {
            EXPECT_EQ(field->selectionBegin(), c.begin);
            EXPECT_EQ(field->selectionEnd(), c.end);
        }
    }
    // The word of punctuation and of spaces are runs too; an empty field selects nothing.
    field->selectWordAt(8);
    EXPECT_EQ(field->selectedText(), ",");
    field->setText("");
    field->selectWordAt(0);
    EXPECT_FALSE(field->hasSelection());
}

TEST_F(TextSelection, TheHighlightScrollsWithALongLineAndIsCutToTheBox) {
    field->fieldWidth = 120;
    field->setText("一二三四五六七八九十一二三四五六七八九十");  // 400 px of text in a 120 px box
    stage->setFocus(field);
    key(SDLK_LEFT, SHIFT);
    key(SDLK_LEFT, SHIFT);
    auto rects = field->selectionRects();
    ASSERT_EQ(rects.size(), 1u);
    // Scrolled to the end: the last two ideographs, at the box's right.
    EXPECT_NEAR(rects[0].width, 2 * kSize, 0.01);
    EXPECT_LE(rects[0].right(), field->fieldWidth);
    EXPECT_GT(rects[0].x, field->fieldWidth / 2);
    // All selected from the end: the highlight fills the box and no more.
    key(SDLK_HOME, SHIFT);
    rects = field->selectionRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_GE(rects[0].x, 0);
    EXPECT_LE(rects[0].right(), field->fieldWidth);
    EXPECT_GT(rects[0].width, field->fieldWidth - 2 * TextField::GUTTER - 1);
    EXPECT_NEAR(field->caretRect().x, TextField::GUTTER + 1, 0.5);  // scrolled to the start with the caret
}

TEST_F(TextSelection, ASelectionOverTwoLinesHasARunOnEach) {
    field->multiline = true;
    field->fieldHeight = 80;
    field->setText("你好\n世界");
    field->setSelection(1, 4);
    auto rects = field->selectionRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].width, kSize, 0.01);  // 好 (the line break itself has no width)
    EXPECT_NEAR(rects[1].x, left(), 0.01);     // 世
    EXPECT_NEAR(rects[1].width, kSize, 0.01);
    EXPECT_GT(rects[1].y, rects[0].y);
}

TEST_F(TextSelection, ComposingOverASelectionReplacesItAndTheKeysAreTheImes) {
    field->setText("abcd");
    stage->setFocus(field);
    field->setSelection(1, 3);
    stage->textEditing("xiao");
    EXPECT_EQ(field->text(), "ad");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field->hasSelection());
    EXPECT_EQ(field->displayText(), "axiaod");
    key(SDLK_a, CMD);  // the IME's while it composes
    EXPECT_FALSE(field->hasSelection());
    stage->textInput("小");
    EXPECT_EQ(field->text(), "a小d");
    EXPECT_EQ(field->caret(), 2);
}

TEST_F(TextSelection, APreventedKeyLeavesTheSelectionAlone) {
    field->setText("abcd");
    stage->setFocus(field);
    field->setSelection(0, 2);
    field->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) { e.preventDefault(); });
    stage->clipboard().setText("old");
    key(SDLK_x, CMD);
    key(SDLK_BACKSPACE);
    key(SDLK_RIGHT);
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(field->caret(), 2);
    EXPECT_EQ(field->anchor(), 0);
    EXPECT_EQ(stage->clipboard().text(), "old");
}

TEST_F(TextSelection, AStageWithoutAWindowKeepsItsClipboardInTheProcess) {
    Clipboard& c = stage->clipboard();
    c.setText("复制");
    EXPECT_EQ(stage->clipboard().text(), "复制");
    stage->setClipboard(nullptr);  // back to a fresh in-process one, never none
    EXPECT_EQ(stage->clipboard().text(), "");
}
