/*
 * Turns the text of the question bank into idioms and deals them out as questions. parseWords()
 * splits, trims and filters the records, using chars() to count characters; question() walks
 * wordList with wordStep_ and has resetQuestion() reshuffle it when it is used up. Parsing is
 * static and leaves wordList alone, so the caller has to store the result before question() can
 * give a word.
 */
#include "games/bopkin/GameSingleton.h"

#include "gamebase/utils/MyMaths.h"
#include "runtime/Log.h"
#include "runtime/Utf8.h"

namespace bopkin {

using gamebase::MyMaths;

void GameSingleton::resetQuestion() {
    wordStep_ = 0;
    wordList = MyMaths::randomAry(wordList);
}

QuestionVO GameSingleton::question() {
    QuestionVO q;
    if (wordList.empty()) return q;
    // Checked before the read, so the step is a valid index even if wordList was replaced by a
    // shorter list.
    if (wordStep_ >= static_cast<int>(wordList.size())) resetQuestion();
    q.word = wordList[static_cast<size_t>(wordStep_)];
    // Draws until there are two different positions from 0 to 3, matching the four characters that
    // parseWords() demands. Draws of 2, 2 and 0 give {2, 0}: the repeat is thrown away.
    while (q.empty.size() < 2) {
        int p = static_cast<int>(MyMaths::getRandom(0, 3, true));
        if (q.empty.empty() || q.empty.front() != p) q.empty.push_back(p);
    }
    ++wordStep_;
    return q;
}

std::vector<std::string> GameSingleton::chars(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE5 >> 4 is 0xE, so three bytes. A stray continuation
        // byte matches no pattern and counts as 1.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size()) n = 1;
        // Setting n to 1 also ends this loop, and the bytes after the broken one are then read
        // afresh as possible lead bytes.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

// Space, tab, CR, LF, FF, and also the no-break and ideographic spaces that pasted text carries.
size_t spaceAt(const std::string& s, size_t i) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') return 1;
    if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
    if (s.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}
// Matches the bytes that finish at end, because a multi-byte space can't be recognised from its
// last byte alone.
size_t spaceBefore(const std::string& s, size_t end) {
    if (end >= 1 && spaceAt(s, end - 1) == 1) return 1;
    if (end >= 2 && s.compare(end - 2, 2, "\xC2\xA0") == 0) return 2;
    if (end >= 3 && s.compare(end - 3, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e) {
        size_t n = spaceAt(s, b);
        if (!n) break;
        b += n;
    }
    while (e > b) {
        size_t n = spaceBefore(s, e);
        if (!n) break;
        e -= n;
    }
    return s.substr(b, e - b);
}
// Well-formed UTF-8 without control characters (C0, DEL, C1).
bool showable(const std::string& s) {
    if (!rt::Utf8::valid(s)) return false;
    for (char32_t c : rt::Utf8::decode(s))
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    return true;
}

}  // namespace

std::vector<std::string> GameSingleton::parseWords(const std::string& raw) {
    static const std::string marker = "[1]", separator = "\t\\n", bom = "\xEF\xBB\xBF";
    // Read as UTF-8 text: a byte-order mark is not part of the first record.
    std::string text = raw.compare(0, bom.size(), bom) == 0 ? raw.substr(bom.size()) : raw;
    std::vector<std::string> out;
    size_t skipped = 0;
    size_t start = 0;
    // start may equal the size when the text ends in a marker; find() and substr() accept that,
    // and the empty record is skipped.
    while (start <= text.size()) {
        size_t next = text.find(marker, start);
        std::string record = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!record.empty()) {
            // Without a separator find() returns npos, and substr() then keeps the whole record.
            std::string word = trim(record.substr(0, record.find(separator)));
            // Broken bytes or control characters would reach the child's screen as odd glyphs.
            if (!showable(word)) ++skipped;
            else if (chars(word).size() == 4) out.push_back(word);
        }
        if (next == std::string::npos) break;
        start = next + marker.size();
    }
    if (skipped) rt::Log::print("bopkin: skipped " + std::to_string(skipped) + " bank records with broken bytes or control characters");
    return out;
}

}  // namespace bopkin
