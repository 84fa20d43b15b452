/*
 * Draws the check's panel and turns taps on its keys into a number. The constructor builds all the
 * children once, placed by the stage size at that moment. Digits gather in entry_ until the OK key
 * hands them to onAnswer as an int, and the owner replies through ask, showMessage or showLocked.
 * Nothing here compares the entry with the right answer.
 */
#include "shell/parents/GrownUpGate.h"

#include <algorithm>

#include "core/Chance.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/ParentsArt.h"
#include "shell/parents/PillButton.h"

namespace shell {

namespace {
constexpr float PANEL_W = 640, PANEL_H = 580;
constexpr float KEY_W = 92, KEY_H = 76, KEY_GAP = 14;
// Enough for the largest answer a question has, 999, and short enough that the entry fits an int.
constexpr int MAX_DIGITS = 4;
}  // namespace

GrownUpGate::GrownUpGate() {
    name = "GrownUpGate";
    layout();
}

GrownUpGate::~GrownUpGate() = default;

void GrownUpGate::layout() {
    const float W = static_cast<float>(AppVO::STAGE_WIDTH), H = static_cast<float>(AppVO::STAGE_HEIGHT);
    const float px = (W - PANEL_W) / 2, py = (H - PANEL_H) / 2;
    auto bg = std::make_shared<rt::Shape>();
    bg->name = "dim";
    bg->fillRect(0, 0, W, H, 0x000000, 0.55f);  // takes every tap beneath the check
    ParentsArt::box(*bg, px, py, PANEL_W, PANEL_H, 44, ParentsArt::CREAM, true);
    ParentsArt::box(*bg, px + 150, py - 30, PANEL_W - 300, 76, 34, ParentsArt::SKY);
    // The answer's slot.
    ParentsArt::box(*bg, px + 170, py + 200, PANEL_W - 340, 70, 24, 0xffffff);
    addChild(bg);

    auto title = ParentsArt::label("家长验证", 36, PANEL_W - 300, 52);
    title->x = px + 150;
    title->y = py - 18;
    addChild(title);
    auto hint = ParentsArt::label("请家长回答下面的问题", 24, PANEL_W - 80, 36, 0x7a5a3a, false);
    hint->x = px + 40;
    hint->y = py + 66;
    addChild(hint);
    questionTxt_ = ParentsArt::label("", 38, PANEL_W - 60, 56);
    questionTxt_->name = "question_txt";
    questionTxt_->x = px + 30;
    questionTxt_->y = py + 118;
    addChild(questionTxt_);
    answerTxt_ = ParentsArt::label("", 40, PANEL_W - 360, 56, ParentsArt::OUTLINE);
    answerTxt_->name = "answer_txt";
    answerTxt_->x = px + 180;
    answerTxt_->y = py + 208;
    addChild(answerTxt_);
    msgTxt_ = ParentsArt::label("", 24, PANEL_W - 80, 36, ParentsArt::CORAL);
    msgTxt_->name = "msg_txt";
    msgTxt_->x = px + 40;
    msgTxt_->y = py + 276;
    addChild(msgTxt_);

    // Five keys and four gaps are 516 wide, which leaves 62 on each side of the 640 panel.
    keysX_ = px + (PANEL_W - (5 * KEY_W + 4 * KEY_GAP)) / 2;
    keysY_ = py + 318;
    for (int d = 0; d < 10; ++d) {
        auto k = std::make_shared<PillButton>("key_" + std::to_string(d), std::to_string(d), KEY_W, KEY_H,
                                              ParentsArt::SUN, 38);
        k->onTap = [this, d] { press(d); };
        // A key's index in keys_ is its digit, and ask relies on that; shuffling moves the keys on
        // screen but not in this list.
        keys_.push_back(k);
        addChild(k);
    }
    // Two halves of 251 and one gap of 14 make the same 516 as a row of digits.
    const float rowW = 5 * KEY_W + 4 * KEY_GAP, half = (rowW - KEY_GAP) / 2;
    del_ = std::make_shared<PillButton>("del_btn", "删除", half, 68, ParentsArt::SKY);
    del_->x = keysX_;
    del_->y = keysY_ + 2 * (KEY_H + KEY_GAP) + 6;
    del_->onTap = [this] {
        if (!entry_.empty()) entry_.pop_back();
        refreshEntry();
    };
    addChild(del_);
    ok_ = std::make_shared<PillButton>("ok_btn", "确定", half, 68, ParentsArt::GRASS);
    ok_->x = keysX_ + half + KEY_GAP;
    ok_->y = del_->y;
    ok_->onTap = [this] {
        if (entry_.empty()) return;
        // entry_ holds one to four digits here, so the conversion can neither throw nor overflow.
        const int v = std::stoi(entry_);
        // Cleared before the answer is handed over, because nothing may touch the members after
        // that call. The handler is called through a copy, as closing empties onAnswer while it
        // runs.
        entry_.clear();
        refreshEntry();
        if (auto fn = onAnswer) fn(v);  // may close and release this check
    };
    addChild(ok_);
    close_ = std::make_shared<PillButton>("close_btn", "×", 76, 76, ParentsArt::CORAL, 44);
    close_->x = px + PANEL_W - 58;
    close_->y = py - 22;
    close_->onTap = [this] {
        if (auto fn = onClose) fn();
    };
    addChild(close_);
}

void GrownUpGate::ask(const GateQuestion& q) {
    // The message line is left as it stands; the caller sets it after asking, as the keeper does
    // with its wrong-answer text.
    question_ = q;
    questionTxt_->setText(q.text);
    entry_.clear();
    refreshEntry();
    // A new order of the keys each time, so a child cannot learn where to tap.
    std::vector<int> order(10);
    for (int i = 0; i < 10; ++i) order[i] = i;
    // Each place from the end swaps with one at or before it, so order stays a permutation and no
    // digit is lost or doubled.
    for (int i = 9; i > 0; --i) std::swap(order[i], order[static_cast<int>(core::Chance::getRandom(0, i, true))]);
    for (int slot = 0; slot < 10; ++slot) {
        auto& k = keys_[order[slot]];
        // Slots fill two rows of five: slot 7 is column 2 of the second row, 212 right of keysX_
        // and 90 below keysY_.
        k->x = keysX_ + static_cast<float>(slot % 5) * (KEY_W + KEY_GAP);
        k->y = keysY_ + static_cast<float>(slot / 5) * (KEY_H + KEY_GAP);
        // Undoes showLocked, which switches these keys off; asking a new question is what ends the
        // locked look.
        k->setEnabled(true);
    }
    del_->setEnabled(true);
    ok_->setEnabled(true);
}

void GrownUpGate::showLocked(int secondsLeft) {
    for (auto& k : keys_) k->setEnabled(false);
    del_->setEnabled(false);
    ok_->setEnabled(false);
    questionTxt_->setText("");
    // Digits typed before the lock are dropped, so they do not stay in the answer's slot during
    // the countdown.
    entry_.clear();
    refreshEntry();
    msgTxt_->setText("答错三次了，请 " + std::to_string(secondsLeft) + " 秒后再试");
}

void GrownUpGate::showMessage(const std::string& text) { msgTxt_->setText(text); }

void GrownUpGate::press(int digit) {
    if (static_cast<int>(entry_.size()) >= MAX_DIGITS) return;
    // A lone zero is replaced, not extended: 0 then 7 gives 7, so leading zeros do not use up the
    // four places.
    if (entry_ == "0") entry_.clear();
    entry_ += static_cast<char>('0' + digit);
    refreshEntry();
}

void GrownUpGate::refreshEntry() { answerTxt_->setText(entry_); }

}  // namespace shell
