/*
 * Shows a message and times its own end: setText() starts a delayed fade, and its completion
 * disposes the tip, which clears the manager's slot and returns to the pool. The element must
 * already be held by a shared_ptr when setText() runs, because the fade needs shared_from_this().
 */
#include "rank/ui/UITips.h"

#include <algorithm>

#include "rank/ui/TipsTxtItem.h"
#include "rank/ui/UIManager.h"
#include "runtime/TextField.h"

namespace rank {

UITips::UITips() : UIBase("rank_tips") {
    typeName = "rank::UITips";
    mouseEnabled = false;
    mouseChildren = false;
    msgSkin_ = skinChild<rt::Container>("msg_txt");
    msg_ = std::make_shared<TipsTxtItem>(msgSkin_);
    bg_ = skinChild<rt::Container>("bg");
    // Measured once, before any stretching, so that one message's scale does not build on the
    // last.
    if (bg_) bgWidth_ = bg_->width();
}

UITips::~UITips() { rt::Tween::kill(fade_); }

void UITips::shown() {
    UIBase::shown();
    if (auto ui = UIManager::peek()) scaleX = scaleY = ui->fitScale();
}

std::string UITips::text() const { return msg_->text(); }

void UITips::setText(const std::string& msg) {
    msg_->setText(msg);
    if (bg_ && bgWidth_ > 0 && msgSkin_) {
        // With a background of 200, text of 250 gives 260 and a scale of 1.3, while text of 150
        // keeps the scale at 1.
        const float want = std::max(bgWidth_, msgSkin_->width() + 10);
        bg_->scaleX = want / bgWidth_;
    }
    alpha = 1;
    // A fade left from an earlier text would otherwise dispose the tip too soon.
    rt::Tween::kill(fade_);
    rt::TweenVars v;
    v.alpha = 0;
    v.delay = HOLD_S;
    std::weak_ptr<rt::DisplayObject> self = shared_from_this();
    v.onComplete = [self] {
        // The locked pointer keeps the tip alive while dispose() drops the manager's reference.
        if (auto s = std::static_pointer_cast<UITips>(self.lock())) s->dispose();
    };
    fade_ = rt::Tween::to(shared_from_this(), FADE_S, v);
}

void UITips::dispose() {
    rt::Tween::kill(fade_);
    if (auto ui = UIManager::peek()) ui->tipsDone(this);
    UIBase::dispose();
}

}  // namespace rank
