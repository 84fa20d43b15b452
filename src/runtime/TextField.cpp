// TextField: text storage (UTF-8 repair, input limits, masking), then line layout.
#include "runtime/TextField.h"

#include <algorithm>
#include <vector>

#include "runtime/FontCache.h"
#include "runtime/Utf8.h"

namespace rt {

namespace {
// ---- line breaking ------------------------------------------------------------------------------

bool isCjk(char32_t c) {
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

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool isDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0xff10 && c <= 0xff19); }

// May a line break before cps[i] (i > 0)?
bool breakBefore(const std::vector<char32_t>& cps, std::size_t i) {
    char32_t prev = cps[i - 1], cur = cps[i];
    if (isSpace(cur)) return false;  // spaces hang at the end of the line they follow
    if (isClosing(cur) || isOpening(prev)) return false;
    // A number stays whole and keeps the unit written right after it ("20分").
    if (isDigit(prev)) return false;
    if (isSpace(prev)) return true;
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
    for (std::size_t at = i; at > start; --at)
        if (!startsBadly(at)) return at;
    std::size_t at = i;
    while (at < end && (isClosing(cps[at]) || isSpace(cps[at]))) ++at;
    return at;
}
}  // namespace

// ---- text ---------------------------------------------------------------------------------------

TextField::TextField() : DisplayObject(Kind::Text) {}

void TextField::changed() { ++version_; }

void TextField::setText(const std::string& utf8) {
    std::string t = Utf8::repair(utf8);
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}

void TextField::appendText(const std::string& utf8) {
    std::string t = Utf8::repair(utf8);
    if (t.empty()) return;
    text_ += t;
    changed();
}

void TextField::setFormat(const Format& f) {
    format_ = f;
    changed();
}

void TextField::insertText(const std::string& utf8) {
    std::vector<char32_t> add = Utf8::decode(utf8);
    // A single-line field takes no line breaks; control characters are never typed text.
    std::erase_if(add, [&](char32_t c) { return c < 0x20 && !(multiline && c == U'\n'); });
    if (maxChars > 0) {
        std::size_t have = Utf8::decode(text_).size();
        std::size_t room = have >= static_cast<std::size_t>(maxChars) ? 0 : maxChars - have;
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return;
    text_ += Utf8::encode(add);
    changed();
}

void TextField::backspace() {
    if (text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xc0) == 0x80) --i;
    text_.erase(i);
    changed();
}

std::string TextField::displayText() const {
    if (!displayAsPassword) return text_;
    return std::string(Utf8::decode(text_).size(), '*');
}

// ---- layout -------------------------------------------------------------------------------------

float TextField::lineHeight() const {
    layout();
    return lineH_;
}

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
    if (laidOutVersion_ == version_ && laidOutWidth_ == fieldWidth && laidOutWrap_ == wordWrap &&
        laidOutPassword_ == displayAsPassword)
        return;
    laidOutVersion_ = version_;
    laidOutWidth_ = fieldWidth;
    laidOutWrap_ = wordWrap;
    laidOutPassword_ = displayAsPassword;
    lines_.clear();

    FontCache& fc = FontCache::shared();
    const float size = format_.size;
    const bool bold = format_.bold;
    lineH_ = fc.lineHeight(size, bold);
    const float avail = std::max(0.0f, fieldWidth - 2 * GUTTER);

    std::vector<char32_t> cps = Utf8::decode(displayText());
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [from, to) per line, trailing spaces cut

    auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && isSpace(cps[to - 1])) --to;
        ranges.emplace_back(from, to);
    };

    std::size_t para = 0;
    while (para <= cps.size()) {
        std::size_t end = para;
        while (end < cps.size() && cps[end] != U'\n' && cps[end] != U'\r') ++end;
        if (!wordWrap) {
            emit(para, end);
        } else {
            std::size_t start = para;
            while (true) {
                float w = 0;
                std::size_t lastBreak = 0;  // 0: none yet on this line
                std::size_t i = start;
                bool broke = false;
                for (; i < end; ++i) {
                    if (i > start && breakBefore(cps, i)) lastBreak = i;
                    float a = fc.advance(cps[i], size, bold);
                    if (!isSpace(cps[i]) && w + a > avail && i > start) {
                        std::size_t at = lastBreak > start ? lastBreak : forcedBreak(cps, start, i, end);
                        emit(start, at);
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
                if (start >= end) break;
            }
        }
        if (end >= cps.size()) break;
        // \r\n counts as one break.
        para = end + ((cps[end] == U'\r' && end + 1 < cps.size() && cps[end + 1] == U'\n') ? 2 : 1);
    }
    if (cps.empty()) ranges.clear();

    textW_ = 0;
    float y = GUTTER;
    for (auto [from, to] : ranges) {
        Line line;
        line.text = Utf8::encode(cps, from, to);
        line.width = fc.measure(line.text, size, bold);
        float slack = avail - line.width;
        line.x = GUTTER + (format_.align == Align::Center ? slack / 2 : format_.align == Align::Right ? slack : 0);
        if (format_.align != Align::Left && slack < 0) line.x = GUTTER;  // overflowing lines start at the left
        line.y = y;
        y += lineH_ + format_.leading;
        textW_ = std::max(textW_, line.width);
        lines_.push_back(std::move(line));
    }
    textH_ = lines_.empty() ? 0 : lines_.size() * lineH_ + (lines_.size() - 1) * format_.leading;
}

}  // namespace rt
