/*
 * Makes a question in Chinese words together with its answer, and works the answer back out of
 * such a text. make picks either a plain number or a product; solve tells the two apart by their
 * fixed phrases, which both methods share.
 */
#include "shell/parents/GateQuestion.h"

#include "core/Chance.h"
#include "shell/parents/ChineseNumber.h"

namespace shell {

namespace {
constexpr const char* ENTER = "请输入：";
constexpr const char* TIMES = "乘以";
constexpr const char* ASK = "等于多少？";

int draw(int lo, int hi) { return static_cast<int>(core::Chance::getRandom(lo, hi, true)); }
}  // namespace

GateQuestion GateQuestion::make() {
    GateQuestion q;
    if (core::Chance::probability(50)) {
        q.answer = draw(101, 999);
        q.text = std::string(ENTER) + ChineseNumber::words(q.answer);
    } else {
        // No product exceeds 39 * 9 = 351, so the answer fits the gate's four-digit entry.
        const int a = draw(12, 39), b = draw(3, 9);
        q.answer = a * b;
        q.text = ChineseNumber::words(a) + TIMES + ChineseNumber::words(b) + ASK;
    }
    return q;
}

std::optional<int> GateQuestion::solve(const std::string& text) {
    const std::string enter = ENTER, times = TIMES, ask = ASK;
    if (text.rfind(enter, 0) == 0) return ChineseNumber::parse(text.substr(enter.size()));
    const auto at = text.find(times);
    if (at == std::string::npos || text.size() < ask.size() || text.compare(text.size() - ask.size(), ask.size(), ask) != 0)
        return std::nullopt;
    auto a = ChineseNumber::parse(text.substr(0, at));
    // Offsets are in bytes: for 十四乘以七等于多少？ (30 bytes) at is 6, so the second number starts at 12
    // and is 30 - 15 - 6 - 6 = 3 long.
    auto b = ChineseNumber::parse(text.substr(at + times.size(), text.size() - ask.size() - at - times.size()));
    if (!a || !b) return std::nullopt;
    return *a * *b;
}

}  // namespace shell
