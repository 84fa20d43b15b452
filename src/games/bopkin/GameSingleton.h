#pragma once
#include <string>
#include <vector>

#include "games/bopkin/vo/QuestionVO.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace bopkin {

// The game's per-launch state: the question bank, the score and the play flags.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "bopkin_";
    static constexpr const char* HIT_SUSLIKS = "bopkin_打中地鼠";
    static constexpr const char* REQUEST_WORD = "bopkin_请求新字";

    bool hasLoadQuestion = false;
    // Set when the bank could not be read or held no idiom: the cover's start stays dead.
    bool loadFailed = false;
    std::vector<std::string> wordList;
    int totalTime = 100;
    int addScoreCount = 100;
    int subScoreCount = -50;

    // Back to the first idiom of a freshly shuffled bank.
    void resetQuestion();
    // The next idiom with its two blanks; reshuffles after the last one. An empty bank gives an
    // empty word and no blanks.
    QuestionVO question();
    int wordStep() const { return wordStep_; }

    // The bank's text to its idioms, in file order: records split at "[1]", each cut at the
    // first tab-backslash-n and trimmed; only four-character idioms are kept.
    static std::vector<std::string> parseWords(const std::string& text);
    // The UTF-8 characters of s, one string each (a broken byte counts as one character).
    static std::vector<std::string> chars(const std::string& s);

private:
    int wordStep_ = 0;
};

}  // namespace bopkin
