/*
 * Checks a TextField on its own, with no stage: how it breaks, measures and aligns lines, limits
 * and masks input, and repairs malformed UTF-8. The layout tests build a wrapped or unwrapped box
 * with one helper, set text, and read the lines back. Several then change the width, format or
 * mask directly and read again, so they depend on layout following those changes without an
 * explicit call. The two randomised tests use fixed seeds, so a failing round repeats with the
 * same input.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "runtime/FontCache.h"
#include "runtime/TextField.h"

using namespace rt;

namespace {
constexpr float kSize = 20;  // Noto Sans CJK ideographs advance exactly one em

// The width is what remains for text: a gutter is added on each side, so 4 * kSize holds exactly
// four ideographs.
std::shared_ptr<TextField> field(float innerWidth, bool wrap = true) {
    auto t = std::make_shared<TextField>();
    TextField::Format f;
    f.size = kSize;
    t->setFormat(f);
    t->fieldWidth = innerWidth + 2 * TextField::GUTTER;
    t->fieldHeight = 200;
    t->wordWrap = wrap;
    return t;
}

std::vector<std::string> texts(const TextField& t) {
    std::vector<std::string> out;
    for (auto& l : t.lines()) out.push_back(l.text);
    return out;
}
}  // namespace

TEST(TextField, CjkBreaksBetweenIdeographsButNeverBeforeClosingPunctuation) {
    // perLine counts ideographs, not characters. With 5, the box is 100 px: 我得了 takes 60, and 20分
    // moves down whole instead of leaving its digits behind.
    struct Case { const char* text; int perLine; std::vector<std::string> lines; } cases[] = {
        {"我们一起学习汉字", 4, {"我们一起", "学习汉字"}},
        // "，" would start the third line: "字" comes down with it.
        {"我们一起学习汉字，好", 4, {"我们一起", "学习汉", "字，好"}},
        {"你好。再见！", 2, {"你", "好。", "再", "见！"}},
        // An opening bracket never ends a line, a closing one never starts one.
        {"我爱「汉字」", 3, {"我爱", "「汉", "字」"}},
        // A number is never cut, nor parted from the unit after it.
        {"我得了20分", 5, {"我得了", "20分"}},
        {"得分１２分", 3, {"得分", "１２分"}},
    };
    for (auto& c : cases) {
        auto t = field(c.perLine * kSize);
        t->setText(c.text);
        EXPECT_EQ(texts(*t), c.lines) << c.text;
        // Half a pixel of slack absorbs float rounding. In these cases even closing punctuation
        // must fit inside the box.
        for (auto& l : t->lines()) EXPECT_LE(l.width, c.perLine * kSize + 0.5f) << l.text;
    }
}

TEST(TextField, LatinBreaksAtSpaces) {
    FontCache& fc = FontCache::shared();
    // Latin advances vary by letter, so the box is sized from a measurement, with 1 px spare so
    // that rounding cannot push "world" down.
    float two = fc.measure("hello world", kSize, false);
    auto t = field(two + 1);
    t->setText("hello world again and again");
    auto got = texts(*t);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "hello world");
    for (auto& l : t->lines()) EXPECT_LE(l.width, two + 1);
    // Every word survives whole; spaces at the breaks are dropped.
    std::string joined;
    for (auto& s : got) joined += (joined.empty() ? "" : " ") + s;
    EXPECT_EQ(joined, "hello world again and again");

    // Mixed text may break between a space and an ideograph, and between ideographs.
    auto m = field(fc.measure("I love ", kSize, false) + kSize + 2);
    m->setText("I love 汉字");
    EXPECT_EQ(texts(*m), (std::vector<std::string>{"I love 汉", "字"}));
}

TEST(TextField, WordLongerThanTheLineIsCut) {
    auto t = field(60);
    t->setText("abcdefghijklmnopqrstuvwxyz");
    std::string joined;
    for (auto& l : t->lines()) {
        EXPECT_LE(l.width, 60.5f);
        // A cut must take at least one character per line, even where no break is allowed.
        EXPECT_FALSE(l.text.empty());
        joined += l.text;
    }
    EXPECT_GT(t->numLines(), 2);
    // Joined without separators, the pieces show that no letter was lost or repeated at a cut.
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

TEST(TextField, WithoutWrapOnlyLineBreaksSplit) {
    auto t = field(40, false);
    // "\r\n" counts as one break, and the final "\n" opens an empty third line. The first line is
    // 140 px in a 40 px box, and textWidth still reports all of it.
    t->setText("一行很长的文字\r\n第二行\n");
    EXPECT_EQ(texts(*t), (std::vector<std::string>{"一行很长的文字", "第二行", ""}));
    EXPECT_FLOAT_EQ(t->textWidth(), 7 * kSize);
}

TEST(TextField, MeasuredSizeAlignmentAndLeading) {
    auto t = field(100);
    TextField::Format f = t->format();
    f.leading = 6;
    f.align = TextField::Align::Center;
    t->setFormat(f);
    t->setText("汉字\n汉字汉字");
    ASSERT_EQ(t->numLines(), 2);
    float lh = t->lineHeight();
    EXPECT_GT(lh, kSize);
    EXPECT_FLOAT_EQ(t->textWidth(), 4 * kSize);
    // Leading goes between lines only, so two lines add 6 once, not twice.
    EXPECT_FLOAT_EQ(t->textHeight(), 2 * lh + 6);
    auto& ls = t->lines();
    // The first line is 40 px wide in 100, so centring moves it 30 px past the gutter; right
    // alignment below moves it 60.
    EXPECT_FLOAT_EQ(ls[0].x, TextField::GUTTER + (100 - 2 * kSize) / 2);
    EXPECT_FLOAT_EQ(ls[1].y - ls[0].y, lh + 6);
    f.align = TextField::Align::Right;
    t->setFormat(f);
    EXPECT_FLOAT_EQ(t->lines()[0].x, TextField::GUTTER + 100 - 2 * kSize);
    // Bold is measured with the bold face.
    f.bold = true;
    t->setFormat(f);
    t->wordWrap = false;
    t->setText("Wide words");
    EXPECT_FLOAT_EQ(t->textWidth(), FontCache::shared().measure("Wide words", kSize, true));

    t->setText("");
    // Empty text has no lines at all, unlike text ending in a break, which has an empty last one.
    EXPECT_EQ(t->numLines(), 0);
    EXPECT_FLOAT_EQ(t->textHeight(), 0);
}

TEST(TextField, LayoutFollowsTheBoxWidth) {
    auto t = field(200);
    t->setText("我们一起学习汉字");
    EXPECT_EQ(t->numLines(), 1);
    // Eight ideographs need 160 px, so they fit in 200 but take two lines in 80. The width is
    // assigned after a layout was already read, so a stale one would still report 1.
    t->fieldWidth = 4 * kSize + 2 * TextField::GUTTER;
    EXPECT_EQ(t->numLines(), 2);
}

TEST(TextField, InputLimitsCountCodePoints) {
    TextField t;
    t.maxChars = 3;
    t.insertText("汉字");
    // Only one place is left, so "ab" is cut to "a" rather than refused whole.
    t.insertText("ab");
    EXPECT_EQ(t.text(), "汉字a");
    t.insertText("c");
    EXPECT_EQ(t.text(), "汉字a");
    t.backspace();
    t.backspace();
    EXPECT_EQ(t.text(), "汉");
    // The dropped break does not use up a place: 汉, x and y fill the limit of 3 exactly.
    t.insertText("x\ny");  // single line: the break is not typed text
    EXPECT_EQ(t.text(), "汉xy");
    t.setText("a longer text set by code");  // the limit is for typing only
    EXPECT_EQ(t.text(), "a longer text set by code");
}

TEST(TextField, PasswordMasksEveryCodePoint) {
    auto t = field(200);
    t->displayAsPassword = true;
    t->setText("密码42");
    EXPECT_EQ(t->displayText(), "****");
    EXPECT_EQ(texts(*t), (std::vector<std::string>{"****"}));
    EXPECT_EQ(t->text(), "密码42");
    t->displayAsPassword = false;  // switching the mask lays the text out again
    EXPECT_EQ(texts(*t), (std::vector<std::string>{"密码42"}));
}

TEST(TextField, InvalidUtf8IsRepaired) {
    // Literals are split after a hex escape because it would otherwise swallow a following hex
    // digit such as "b". A sequence cut short gives one replacement character, while the overlong
    // pair gives one for each byte.
    struct Case { std::string in, out; } cases[] = {
        {"ok", "ok"},
        {"a\xff" "b", "a\xEF\xBF\xBD" "b"},             // stray byte
        {"a\xe4\xbd", "a\xEF\xBF\xBD"},                 // cut short at the end
        {"\xe4\xbd" "z", "\xEF\xBF\xBD" "z"},           // cut short before ASCII
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong form
        {"\xed\xa0\x80", "\xEF\xBF\xBD"},               // surrogate
        {"\xf4\x90\x80\x80", "\xEF\xBF\xBD"},           // past U+10FFFF
        {"汉\x80字", "汉\xEF\xBF\xBD字"},
    };
    for (auto& c : cases) {
        TextField t;
        t.setText(c.in);
        EXPECT_EQ(t.text(), c.out) << c.in;
    }
    TextField t;
    t.setText("x");
    t.appendText("\xfe");
    EXPECT_EQ(t.text(), "x\xEF\xBF\xBD");
}

TEST(TextField, VersionBumpsOnChange) {
    TextField t;
    auto v = t.version();
    t.setText("a");
    EXPECT_GT(t.version(), v);
    v = t.version();
    // Setting equal text must not count as a change.
    t.setText("a");
    EXPECT_EQ(t.version(), v);
}

namespace {
// A strict decoder kept separate from TextField, so the repair is not judged by its own code.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >= 0xc2 && c <= 0xdf) ? 2 : (c >= 0xe0 && c <= 0xef) ? 3 : (c >= 0xf0 && c <= 0xf4) ? 4 : 0;
        // The length check comes before the continuation bytes are read, so a sequence cut off at
        // the end is rejected without reading past it.
        if (n == 0 || i + n > s.size()) return false;
        // The mask keeps the lead byte's payload bits: for n = 3, 0x7f >> 3 is 0x0f.
        char32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int j = 1; j < n; ++j) {
            unsigned char d = static_cast<unsigned char>(s[i + j]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Smallest code point allowed for each length, indexed by n; a smaller value is an
        // overlong form. E0 80 AF decodes to 0x2F, below 0x800, and fails.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n;
    }
    return true;
}
}  // namespace

TEST(TextField, AnyBytesGiveValidTextThatStaysAsItIs) {
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::string bytes(rng() % 24, '\0');
        // A quarter of the bytes are forced into the upper half, making broken sequences more
        // frequent than uniform bytes would.
        for (auto& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? 0x80 + rng() % 0x80 : rng() % 256);
        TextField t;
        t.setText(bytes);
        ASSERT_TRUE(validUtf8(t.text())) << round;
        TextField again;
        again.setText(t.text());
        // Repair must be stable: text that has been through it once comes back unchanged.
        EXPECT_EQ(again.text(), t.text());
    }
}

TEST(TextField, WrappedLinesKeepEveryCharacterAndFitTheBox) {
    const char* pieces[] = {"汉", "字", "，", "。", "「", "」", "word", "longerword", " ", "I", "！", "ab"};
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        int n = 1 + static_cast<int>(rng() % 30);
        for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
        float inner = static_cast<float>(3 * kSize + rng() % 200);
        auto t = field(inner);
        t->setText(text);
        std::string joined, expected;
        for (auto& l : t->lines()) {
            joined += l.text;
            // Only closing punctuation that may not start the next line hangs past the edge.
            std::string body = l.text;
            // Repeats because punctuation and spaces can alternate: for "字。 」" the first pass
            // strips 」 and the space, the second 。, and a third finds nothing and stops.
            for (bool cut = true; cut;) {
                cut = false;
                for (const char* closing : {"，", "。", "」", "！"}) {
                    std::string c = closing;
                    // The size test comes first, since the unsigned subtraction would wrap on a
                    // shorter body.
                    if (body.size() >= c.size() && body.compare(body.size() - c.size(), c.size(), c) == 0) {
                        body.resize(body.size() - c.size());
                        cut = true;
                    }
                }
                while (!body.empty() && body.back() == ' ') {
                    body.pop_back();
                    cut = true;
                }
            }
            EXPECT_LE(FontCache::shared().measure(body, kSize, false), inner + 0.5f) << "[" << l.text << "] of " << text;
        }
        for (char c : text)
            if (c != ' ') expected += c;
        // Spaces are left out of both sides because a break may drop them; everything else must
        // survive in order.
        std::string joinedNoSpaces;
        for (char c : joined)
            if (c != ' ') joinedNoSpaces += c;
        EXPECT_EQ(joinedNoSpaces, expected) << text;
        // Starts at the second line, as the text itself may begin with closing punctuation.
        for (std::size_t i = 1; i < t->lines().size(); ++i) {
            const std::string& s = t->lines()[i].text;
            for (const char* closing : {"，", "。", "」", "！"})
                EXPECT_NE(s.rfind(closing, 0), 0u) << "line " << i << " of '" << text << "' starts with " << closing;
        }
    }
}
