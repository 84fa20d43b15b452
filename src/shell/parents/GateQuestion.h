#pragma once
#include <optional>
#include <string>

namespace shell {

// One question of the grown-up check: written in Chinese words, answered in digits. Two kinds:
// a three-digit number to enter ("请输入：三百零七"), and a two-digit number times a one-digit one
// ("十四乘以七等于多少？"). Easy for a reading adult, out of reach of a child who cannot yet read
// the number words, and not a sum a 24-puzzle player sees at a glance.
struct GateQuestion {
    std::string text;
    int answer = 0;

    // A new question from the runtime's seeded random source.
    static GateQuestion make();
    // What a reader of the question's text enters; none when the text is no question of ours.
    static std::optional<int> solve(const std::string& text);
};

}  // namespace shell
