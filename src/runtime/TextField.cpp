// TextField: text storage (UTF-8 repair, input limits, masking), then line layout.
#include "runtime/TextField.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <vector>

#include "runtime/FontCache.h"
#include "runtime/Utf8.h"

namespace rt {

namespace {
// ---- line breaking ------------------------------------------------------------------------------

bool isCjk(char32_t c) {
    // Both line breaking and double-tap word selection go through this test, so widening a range
    // changes where lines wrap and also which characters count as one word.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

// Never starts a line.
bool isClosing(char32_t c) {
    static constexpr char32_t list[] = {
        U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'」', U'』', U'）', U'》', U'〉', U'】', U'〕', U'”', U'’',
        U'…', U'·', U'～', U'％', U'‐', U'ー', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'．',
        U',', U'.', U'!', U'?', U';', U':', U')', U']', U'}', U'%', U'\'', U'"'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

// Never ends a line.
bool isOpening(char32_t c) {
    static constexpr char32_t list[] = {U'「', U'『', U'（', U'《', U'〈', U'【', U'〔', U'“', U'‘', U'(', U'[', U'{'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

// Line feeds and carriage returns are left out because layout() splits the text at them before it
// looks for breaks inside a line.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool isDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0xff10 && c <= 0xff19); }

// May a line break before cps[i] (i > 0)?
bool breakBefore(const std::vector<char32_t>& cps, std::size_t i) {
    // The order of the tests matters: each refusal comes before the permissive tests at the end,
    // so closing punctuation stays with the character before it even when both are CJK.
    char32_t prev = cps[i - 1], cur = cps[i];
    if (isSpace(cur)) return false;  // spaces hang at the end of the line they follow
    if (isClosing(cur) || isOpening(prev)) return false;
    // A number stays whole and keeps the unit written right after it ("20分").
    if (isDigit(prev)) return false;
    if (isSpace(prev)) return true;
    // Two neighbouring non-CJK characters give no opportunity, so a Latin word stays whole unless
    // it alone overflows the line and forcedBreak() has to cut it.
    return isCjk(prev) || isCjk(cur);
}
// Where to cut a line that has no break opportunity before `i` (the first character that does not
// fit). The next line may not start with closing punctuation: carry earlier characters down with
// it; when the whole line is such punctuation, let it hang past the edge instead.
std::size_t forcedBreak(const std::vector<char32_t>& cps, std::size_t start, std::size_t i, std::size_t end) {
    auto startsBadly = [&](std::size_t at) {
        while (at < end && isSpace(cps[at])) ++at;  // spaces at a break are dropped
        return at < end && isClosing(cps[at]);
    };
    // Walks back from the overflow to the nearest cut that leaves an acceptable first character.
    // For "abc," with the comma at i = 3, cutting at 3 would start a line with the comma, so the
    // cut is at 2 and the lines are "ab" and "c,".
    for (std::size_t at = i; at > start; --at)
        if (!startsBadly(at)) return at;
    std::size_t at = i;
    while (at < end && (isClosing(cps[at]) || isSpace(cps[at]))) ++at;
    // Either way the result is greater than start, which layout() relies on to make progress on
    // every pass.
    return at;
}
}  // namespace

// ---- text ---------------------------------------------------------------------------------------

TextField::TextField() : DisplayObject(Kind::Text) {}

// The version is what tells layout() that its cached lines are stale, and a TextCaret restarts its
// blink when it sees a new one. A change to the shown text that skips this call leaves old lines
// in use.
void TextField::changed() { ++version_; }

void TextField::setText(const std::string& utf8) {
    // Repair comes first so that text_ holds valid UTF-8 for the decoding done everywhere else.
    // maxChars is not applied here or in appendText(); only insertText() cuts to it.
    std::string t = Utf8::repair(utf8);
    composition_.clear();
    if (t == text_) {
        caret_ = anchor_ = length();
        return;
    }
    text_ = std::move(t);
    caret_ = anchor_ = length();
    changed();
}

void TextField::appendText(const std::string& utf8) {
    std::string t = Utf8::repair(utf8);
    if (t.empty()) return;
    text_ += t;
    caret_ = anchor_ = length();
    changed();
}

void TextField::setFormat(const Format& f) {
    format_ = f;
    changed();
}

// Counts code points, not bytes; caret_, anchor_ and maxChars use the same unit. It decodes the
// whole text on each call, so keep the result when it is needed more than once.
int TextField::length() const { return static_cast<int>(Utf8::decode(text_).size()); }

int TextField::room() const {
    // Zero or a negative maxChars means no limit. The max() below matters because text set by the
    // program may already be longer than the limit.
    if (maxChars <= 0) return INT_MAX;
    return std::max(0, maxChars - length());
}

void TextField::place(int anchor, int caret) {
    // Expects both indices already within the text; the callers clamp. Returning early when
    // nothing moved avoids a needless new layout and blink restart.
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    // The composition moves with the caret, a long single line scrolls to keep it in view, and
    // the selection's highlight follows.
    if (!composition_.empty() || type == Type::Input) changed();
}

void TextField::setCaret(int index) {
    int c = std::clamp(index, 0, length());
    place(c, c);
}

void TextField::setSelection(int anchor, int caret) {
    const int n = length();
    // The anchor may lie after the caret, as when selecting backwards. Code that needs the range
    // in order uses selectionBegin() and selectionEnd().
    place(std::clamp(anchor, 0, n), std::clamp(caret, 0, n));
}

void TextField::selectAll() { setSelection(0, length()); }

void TextField::moveCaret(Move m, bool extend) {
    int to = caret_;
    switch (m) {
    // Without extending, an arrow key first collapses the selection to its edge rather than
    // stepping from the caret: with 2 to 5 selected, Left goes to 2 and Right to 5.
    case Move::Left: to = !extend && hasSelection() ? selectionBegin() : caret_ - 1; break;
    case Move::Right: to = !extend && hasSelection() ? selectionEnd() : caret_ + 1; break;
    case Move::Home: to = 0; break;
    case Move::End: to = length(); break;
    }
    // Left at index 0 asks for -1 and Right at the end asks for one past it; both are brought back
    // here, and place() then sees no movement.
    to = std::clamp(to, 0, length());
    place(extend ? anchor_ : to, to);
}

namespace {
// What a double tap takes as one word: a run of the same kind.
int wordKind(char32_t c) {
    // Spaces are tested first because the ideographic space, U+3000, also lies within isCjk()'s
    // ranges.
    if (isSpace(c)) return 0;
    if (isCjk(c)) return 1;
    // The check for c < 0x80 must stay in front of std::ispunct, whose behaviour is undefined for
    // values that do not fit an unsigned char.
    if (isClosing(c) || isOpening(c) || (c < 0x80 && std::ispunct(static_cast<int>(c)))) return 2;
    return 3;
}
}  // namespace

void TextField::selectWordAt(int index) {
    if (displayAsPassword) {
        selectAll();  // the masks show no words
        return;
    }
    std::vector<char32_t> cps = Utf8::decode(text_);
    const int n = static_cast<int>(cps.size());
    if (n == 0) return;
    // A tap past the last character gives index n, so it is pulled back to a real one. In "hello
    // world", index 11 becomes 10 and selects 6 to 11, while index 5, the space, steps back to 4
    // and selects 0 to 5.
    int at = std::clamp(index, 0, n - 1);
    // Just after a word (its end, or the space behind it), the word rather than the space.
    if (at > 0 && at == index && wordKind(cps[at]) == 0 && wordKind(cps[at - 1]) != 0) --at;
    const int kind = wordKind(cps[at]);
    int b = at, e = at + 1;
    while (b > 0 && wordKind(cps[b - 1]) == kind) --b;
    while (e < n && wordKind(cps[e]) == kind) ++e;
    // The anchor goes to the start and the caret to the end, so extending with Shift afterwards
    // moves the word's end.
    place(b, e);
}

// Gives the real characters, not the masks, even when displayAsPassword is set; a caller that
// copies them elsewhere has to check that flag itself.
std::string TextField::selectedText() const {
    if (!hasSelection()) return {};
    std::vector<char32_t> cps = Utf8::decode(text_);
    const std::size_t b = std::min<std::size_t>(selectionBegin(), cps.size()), e = std::min<std::size_t>(selectionEnd(), cps.size());
    return Utf8::encode(cps, b, e);
}

bool TextField::deleteSelection() {
    if (!hasSelection()) return false;
    std::vector<char32_t> cps = Utf8::decode(text_);
    const int b = selectionBegin(), e = std::min(selectionEnd(), static_cast<int>(cps.size()));
    cps.erase(cps.begin() + b, cps.begin() + e);
    text_ = Utf8::encode(cps);
    caret_ = anchor_ = b;
    changed();
    return true;
}

bool TextField::insertText(const std::string& utf8) {
    // Filtering comes before the limit is worked out, so dropped characters use up no room. A
    // multiline field keeps \n but loses \r, so a pasted \r\n becomes one line break.
    std::vector<char32_t> add = Utf8::decode(utf8);
    // A single-line field takes no line breaks; control characters are never typed text.
    std::erase_if(add, [&](char32_t c) { return (c < 0x20 && !(multiline && c == U'\n')) || c == 0x7f; });
    std::vector<char32_t> cps = Utf8::decode(text_);
    const std::size_t b = std::min<std::size_t>(selectionBegin(), cps.size());
    const std::size_t e = std::min<std::size_t>(selectionEnd(), cps.size());
    // What is replaced makes room.
    if (maxChars > 0) {
        const std::size_t kept = cps.size() - (e - b);
        // With maxChars 10, 9 characters present and 3 of them selected, kept is 6 and 4 new ones
        // fit. The comparison guards the unsigned subtraction, which would wrap if the text were
        // already over the limit.
        const std::size_t fit = kept < static_cast<std::size_t>(maxChars) ? maxChars - kept : 0;
        if (add.size() > fit) add.resize(fit);
    }
    if (add.empty()) return false;  // nothing goes in: the selection stays
    // Erasing first leaves b pointing at the gap, so the insertion goes exactly where the
    // selection was, or at the caret when nothing was selected.
    cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(b), cps.begin() + static_cast<std::ptrdiff_t>(e));
    cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(b), add.begin(), add.end());
    text_ = Utf8::encode(cps);
    caret_ = anchor_ = static_cast<int>(b + add.size());
    changed();
    return true;
}

bool TextField::backspace() {
    // A selection takes the place of the single character: one key press removes the range and
    // nothing beyond it.
    if (hasSelection()) return deleteSelection();
    if (caret_ <= 0) return false;
    std::vector<char32_t> cps = Utf8::decode(text_);
    cps.erase(cps.begin() + (caret_ - 1));
    text_ = Utf8::encode(cps);
    caret_ = anchor_ = caret_ - 1;
    changed();
    return true;
}

bool TextField::deleteForward() {
    if (hasSelection()) return deleteSelection();
    std::vector<char32_t> cps = Utf8::decode(text_);
    if (caret_ >= static_cast<int>(cps.size())) return false;
    cps.erase(cps.begin() + caret_);
    text_ = Utf8::encode(cps);
    // The caret index stays as it is, since the following text moves up to meet it; the new
    // version is still needed for the layout.
    changed();
    return true;
}

void TextField::setComposition(const std::string& utf8, int cursor) {
    std::string t = Utf8::repair(utf8);
    // Erasing single bytes cannot split a character here: in UTF-8 every byte of a multi-byte
    // sequence is 0x80 or higher.
    std::erase_if(t, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    int n = static_cast<int>(Utf8::decode(t).size());
    // The cursor counts code points within the composing text, and a negative one means its end.
    // The composing text stays out of text_; displayText() splices it in at the caret.
    int cur = cursor < 0 ? n : std::min(cursor, n);
    if (t == composition_ && cur == compositionCursor_) return;
    if (!t.empty()) anchor_ = caret_;  // composing goes in at the caret (the stage removes a selection first)
    composition_ = std::move(t);
    compositionCursor_ = cur;
    changed();
}

bool TextField::commitComposition() {
    // The composition is taken out before inserting, so the new version announced by insertText()
    // already describes a field without it. The explicit clear() is needed because a moved-from
    // string has no guaranteed content.
    std::string t = std::move(composition_);
    composition_.clear();
    compositionCursor_ = 0;
    if (insertText(t)) return true;
    if (!t.empty()) changed();  // the composition is no longer shown
    return false;
}

// A full field shows no composition: nothing of it could be committed.
std::string TextField::shownComposition() const { return room() > 0 ? composition_ : std::string(); }

std::string TextField::displayText() const {
    std::string comp = shownComposition();
    // One mask per code point, not per byte, keeps indices into the displayed text equal to those
    // into the real text, so caret and selection geometry works unchanged for passwords.
    if (displayAsPassword) return std::string(Utf8::decode(text_).size() + Utf8::decode(comp).size(), '*');
    if (comp.empty()) return text_;
    std::vector<char32_t> cps = Utf8::decode(text_);
    std::size_t at = std::min<std::size_t>(caret_, cps.size());
    return Utf8::encode(cps, 0, at) + comp + Utf8::encode(cps, at);
}

// ---- caret geometry -----------------------------------------------------------------------------

float TextField::xOf(std::size_t d, const Line** lineOut) const {
    // Here d is an index into displayText(), so it counts composing characters too. A null line
    // tells the caller that there are no lines and that the returned x means nothing.
    const auto& ls = lines();
    *lineOut = nullptr;
    if (ls.empty()) return 0;
    const Line* line = &ls.back();
    for (const auto& l : ls)
        if (d <= l.to) {
            // The first line whose end reaches d wins, so an index shared by the end of one
            // wrapped line and the start of the next is shown at the end of the upper one.
            line = &l;
            break;
        }
    *lineOut = line;
    std::vector<char32_t> cps = Utf8::decode(displayText());
    // An index can fall between two lines. In "a\r\nb", index 2 lies between \r and \n; it picks
    // the second line and is moved up to that line's start, 3.
    std::size_t to = std::clamp(d, line->from, line->to);
    return line->x + FontCache::shared().measure(Utf8::encode(cps, line->from, to), format_.size, format_.bold);
}

Rect TextField::caretRect() const {
    // The bar's size and the empty field's spot match what the compositor draws for a focused field.
    const float h = format_.size * 1.2f;
    // caret_ indexes the real text. While a composition is shown it starts at that index, so
    // adding its own cursor gives the place in the displayed text.
    std::size_t d = static_cast<std::size_t>(caret_);
    if (!shownComposition().empty()) d += static_cast<std::size_t>(compositionCursor_);
    const Line* line = nullptr;
    float barX = xOf(d, &line);
    float barY = 0;
    if (line) {
        barX += 1;
        barY = line->y;
    } else {
        barX = format_.align == Align::Center ? fieldWidth / 2 : format_.align == Align::Right ? fieldWidth - 4 : 4;
        // Centres the bar when there is no line to sit on: a size of 20 gives a height of 24, so
        // in a box 40 high it starts at 8.
        barY = (fieldHeight - h) / 2;
    }
    return {std::min(barX, fieldWidth - 2), std::max(0.f, barY), 2, std::min(h, fieldHeight)};
}

std::vector<Rect> TextField::runRects(std::size_t from, std::size_t to) const {
    std::vector<Rect> out;
    if (from >= to) return out;
    std::vector<char32_t> cps = Utf8::decode(displayText());
    FontCache& fc = FontCache::shared();
    for (const auto& l : lines()) {
        // Cuts the run to this line, so a run over a wrap gives one rectangle per line it touches,
        // and lines outside it give none.
        std::size_t a = std::max(from, l.from), b = std::min(to, l.to);
        if (a >= b) continue;
        // Both edges are measured from the line's start, the same way xOf() places the caret, so
        // the rectangle's edges agree with the caret's position at those indices.
        float x0 = l.x + fc.measure(Utf8::encode(cps, l.from, a), format_.size, format_.bold);
        float x1 = l.x + fc.measure(Utf8::encode(cps, l.from, b), format_.size, format_.bold);
        out.push_back({x0, l.y, x1 - x0, lineH_});
    }
    return out;
}

std::vector<Rect> TextField::compositionRects() const {
    std::vector<Rect> out;
    std::string comp = shownComposition();
    if (comp.empty()) return out;
    const std::size_t from = static_cast<std::size_t>(caret_), to = from + Utf8::decode(comp).size();
    // The underline grows with the text but never gets thinner than 1.5: size 28 gives 2, while
    // size 14 stays at 1.5.
    const float thick = std::max(1.5f, format_.size / 14);
    for (Rect r : runRects(from, to)) {
        // lineH_ is current at this point because runRects() has already gone through layout().
        // The min() keeps the underline inside the box when the line reaches below it.
        r.y = std::min(r.y + lineH_ - thick, fieldHeight - thick);
        r.height = thick;
        out.push_back(r);
    }
    return out;
}

std::vector<Rect> TextField::selectionRects() const {
    std::vector<Rect> out;
    // Selection indices refer to the real text, and a shown composition shifts everything after
    // the caret, so the rectangles would land on the wrong characters.
    if (!hasSelection() || !shownComposition().empty()) return out;
    for (const Rect& r : runRects(static_cast<std::size_t>(selectionBegin()), static_cast<std::size_t>(selectionEnd()))) {
        // Cut to the box: a long line scrolled sideways, or lines below the field's height.
        const float x0 = std::max(r.x, 0.f), x1 = std::min(r.right(), fieldWidth);
        const float y0 = std::max(r.y, 0.f), y1 = std::min(r.bottom(), fieldHeight);
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

int TextField::indexAt(float lx, float ly) const {
    const auto& ls = lines();
    if (ls.empty()) return 0;
    const float step = lineH_ + format_.leading;
    // With lineH_ 20 and leading 4, a point 50 below the gutter gives floor(50 / 24) = 2, the
    // third line. The clamp below sends points above the text to the first line and points beneath
    // it to the last.
    int li = step > 0 ? static_cast<int>(std::floor((ly - GUTTER) / step)) : 0;
    const Line& l = ls[static_cast<std::size_t>(std::clamp(li, 0, static_cast<int>(ls.size()) - 1))];
    std::vector<char32_t> cps = Utf8::decode(displayText());
    FontCache& fc = FontCache::shared();
    std::size_t best = l.from;
    float bestDist = std::abs(lx - l.x);
    for (std::size_t i = l.from + 1; i <= l.to; ++i) {
        float d = std::abs(lx - (l.x + fc.measure(Utf8::encode(cps, l.from, i), format_.size, format_.bold)));
        // The strict comparison keeps the earlier boundary when two are equally near.
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    // A boundary inside the composition is the caret itself; after it, text indices skip it.
    const std::size_t comp = Utf8::decode(shownComposition()).size(), c = static_cast<std::size_t>(caret_);
    // With the caret at 3 and two composing characters, boundaries 4 and 5 map to 3, and boundary
    // 7 maps to 5 in the real text.
    if (best > c) best = best <= c + comp ? c : best - comp;
    return static_cast<int>(best);
}

// ---- layout -------------------------------------------------------------------------------------

float TextField::lineHeight() const {
    layout();
    return lineH_;
}

// The reference points into the cache, which the next layout() may clear and refill, so don't hold
// it across a change to the field.
const std::vector<TextField::Line>& TextField::lines() const {
    layout();
    return lines_;
}

float TextField::textWidth() const {
    layout();
    return textW_;
}

float TextField::textHeight() const {
    layout();
    return textH_;
}

int TextField::numLines() const {
    layout();
    return static_cast<int>(lines_.size());
}

void TextField::layout() const {
    FontCache& fc = FontCache::shared();
    // Width, wrapping and masking are compared by value because they can change without a call to
    // changed(). The font cache's generation is compared too, as its measurements feed every line.
    if (laidOutVersion_ == version_ && laidOutWidth_ == fieldWidth && laidOutWrap_ == wordWrap &&
        laidOutPassword_ == displayAsPassword && laidOutFonts_ == fc.generation())
        return;
    laidOutVersion_ = version_;
    laidOutFonts_ = fc.generation();
    laidOutWidth_ = fieldWidth;
    laidOutWrap_ = wordWrap;
    laidOutPassword_ = displayAsPassword;
    lines_.clear();

    const float size = format_.size;
    const bool bold = format_.bold;
    lineH_ = fc.lineHeight(size, bold);
    const float avail = std::max(0.0f, fieldWidth - 2 * GUTTER);

    std::vector<char32_t> cps = Utf8::decode(displayText());
    struct Range {
        std::size_t from, to, shown;  // [from, to) of the line; [from, shown) drawn, trailing spaces cut
    };
    std::vector<Range> ranges;

    auto emit = [&](std::size_t from, std::size_t to) {
        // The range keeps its trailing spaces so the caret can still be placed among them, but
        // they are neither drawn nor counted in the width, so they don't shift centred or
        // right-aligned text.
        std::size_t shown = to;
        while (shown > from && isSpace(cps[shown - 1])) --shown;
        ranges.push_back({from, to, shown});
    };

    std::size_t para = 0;
    // Running up to and including cps.size() gives text that ends in a line break an empty last
    // line: "a\n" yields two lines.
    while (para <= cps.size()) {
        std::size_t end = para;
        while (end < cps.size() && cps[end] != U'\n' && cps[end] != U'\r') ++end;
        if (!wordWrap) {
            emit(para, end);
        } else {
            std::size_t start = para;
            while (true) {
                float w = 0;
                // Zero can serve as the marker because a break is only recorded at i > start, so a
                // real one is at least 1.
                std::size_t lastBreak = 0;  // 0: none yet on this line
                std::size_t i = start;
                bool broke = false;
                for (; i < end; ++i) {
                    if (i > start && breakBefore(cps, i)) lastBreak = i;
                    float a = fc.advance(cps[i], size, bold);
                    // Requiring i > start puts at least one character on every line, so a box
                    // narrower than a single character still ends the loop. Spaces never trigger
                    // the wrap themselves.
                    if (!isSpace(cps[i]) && w + a > avail && i > start) {
                        std::size_t at = lastBreak > start ? lastBreak : forcedBreak(cps, start, i, end);
                        emit(start, at);
                        // The next pass measures again from the cut, so characters carried down
                        // from the old line count towards the new one's width.
                        start = at;
                        while (start < end && isSpace(cps[start])) ++start;
                        broke = true;
                        break;
                    }
                    w += a;
                }
                if (!broke) {
                    emit(start, end);
                    break;
                }
                // When the cut used up the paragraph, stopping here prevents an extra empty line.
                // A paragraph that is empty from the start is emitted above instead.
                if (start >= end) break;
            }
        }
        if (end >= cps.size()) break;
        // \r\n counts as one break.
        para = end + ((cps[end] == U'\r' && end + 1 < cps.size() && cps[end + 1] == U'\n') ? 2 : 1);
    }
    // The loop has emitted one empty range even for empty text. Removing it gives zero lines, the
    // case that caretRect() and indexAt() test for.
    if (cps.empty()) ranges.clear();

    textW_ = 0;
    float lineY = GUTTER;
    for (auto [from, to, shown] : ranges) {
        Line line;
        line.text = Utf8::encode(cps, from, shown);
        line.from = from;
        line.to = to;
        line.width = fc.measure(line.text, size, bold);
        float slack = avail - line.width;
        line.x = GUTTER + (format_.align == Align::Center ? slack / 2 : format_.align == Align::Right ? slack : 0);
        if (format_.align != Align::Left && slack < 0) line.x = GUTTER;  // overflowing lines start at the left
        line.y = lineY;
        lineY += lineH_ + format_.leading;
        textW_ = std::max(textW_, line.width);
        lines_.push_back(std::move(line));
    }
    // A single input line longer than the box scrolls sideways to keep the caret in it (and
    // the bar beside it); the drawn text is cut at the box.
    if (type == Type::Input && !wordWrap && lines_.size() == 1) {
        Line& l = lines_.front();
        constexpr float BAR = 3;
        std::size_t d = std::clamp<std::size_t>(static_cast<std::size_t>(caret_), l.from, l.to);
        std::string comp = shownComposition();
        if (!comp.empty()) d += static_cast<std::size_t>(compositionCursor_);
        float cx = fc.measure(Utf8::encode(cps, l.from, std::min(d, l.to)), size, bold);
        if (cx - scrollX_ > avail - BAR) scrollX_ = cx - avail + BAR;
        if (cx - scrollX_ < 0) scrollX_ = cx;
        // Pulls the scroll back when the text gets shorter, so no empty space is left at the right
        // while text is hidden at the left.
        scrollX_ = std::clamp(scrollX_, 0.0f, std::max(0.0f, l.width + BAR - avail));
        l.x -= scrollX_;
    } else {
        scrollX_ = 0;
    }
    // Leading counts only between lines: three lines of 20 with leading 4 make 68. The test for
    // empty also keeps size() - 1 from wrapping.
    textH_ = lines_.empty() ? 0 : lines_.size() * lineH_ + (lines_.size() - 1) * format_.leading;
}

}  // namespace rt
