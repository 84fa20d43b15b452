#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "shell/parents/GateQuestion.h"

namespace rt { class TextField; }

namespace shell {

class PillButton;

// The grown-up check on screen, over everything (the leaderboard's and promotion's layers too):
// a question in Chinese words, the answer entered on ten digit keys in a new order each time,
// a delete and an OK key and a close button. Named children for scripts and tests:
// question_txt, answer_txt, msg_txt, key_0 ... key_9, del_btn, ok_btn, close_btn.
// The keeper (GateKeeper) decides; this only shows and collects.
class GrownUpGate : public rt::Container {
public:
    GrownUpGate();
    ~GrownUpGate() override;
    std::string className() const override { return "GrownUpGate"; }

    std::function<void(int answer)> onAnswer;
    std::function<void()> onClose;

    void ask(const GateQuestion& q);  // a new question, keys shuffled, the entry cleared
    // While locked the keys take no taps and the message counts down the seconds left.
    void showLocked(int secondsLeft);
    void showMessage(const std::string& text);
    const std::string& question() const { return question_.text; }

private:
    void layout();
    void press(int digit);
    void refreshEntry();
    std::shared_ptr<rt::TextField> questionTxt_, answerTxt_, msgTxt_;
    std::vector<std::shared_ptr<PillButton>> keys_;
    std::shared_ptr<PillButton> del_, ok_, close_;
    GateQuestion question_;
    std::string entry_;
    float keysX_ = 0, keysY_ = 0;
};

}  // namespace shell
