/*
 * Shows a signed number as a sign frame plus digits. created builds the digit display that setData
 * fills, so it has to run first.
 */
#include "games/skyvek/parts/EffectAdd.h"

#include <cstdlib>

namespace skyvek {

void EffectAdd::created() {
    FlyBase::created();
    sign_ = clipChild("sign");
    if (sign_) sign_->gotoAndStop(1);
    auto target = std::dynamic_pointer_cast<rt::Container>(content_->getChildByName("score_mc"));
    score_ = std::make_unique<gamebase::UIScore>(target ? target : content_, GLYPH);
    score_->align = gamebase::UIScore::ALIGN_LEFT;
    score_->spacing = SPACING;
}

void EffectAdd::setData(const std::any& d) {
    FlyBase::setData(d);
    // Data that is not exactly an int leaves the display unchanged; -5 shows sign frame 2 and the
    // digit 5.
    auto* v = std::any_cast<int>(&d);
    if (!v) return;
    shown_ = *v;
    if (sign_) sign_->gotoAndStop(*v < 0 ? 2 : 1);
    score_->setScore(std::abs(*v));
}

void EffectAdd::destory() {
    if (destored_) return;
    if (score_) score_->destory();
    FlyBase::destory();
}

}  // namespace skyvek
