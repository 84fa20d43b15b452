/*
 * Offers a share button for a finished result and, when there is a ranking score and the player is
 * not logged in, a second button that uploads that score. setData() takes score, ranking score and
 * picture from the data and decides whether the second button shows; the click handlers then use
 * those stored values. While that button is visible, update() watches for a login and hides it.
 */
#include "shell/display/ui/share/UIShare.h"

#include "shell/vo/ShareDataVO.h"

#include <vector>

#include "runtime/BitmapData.h"
#include "rank/manager/RankManager.h"
#include "runtime/PointerEvent.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/ShareManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/vo/GameVO.h"

namespace shell {

UIShare::UIShare() : UIBase(std::string(SKIN)) {
    share_btn = bindElement<TouchScreenButton>("share_btn");
    // Without a share button the second one is not bound either, since it takes its position from
    // it.
    if (!share_btn) return;
    // The button's art is drawn up and left of its origin, so the origin is the corner point.
    share_btn->content->x = static_cast<float>(AppVO::STAGE_WIDTH) - EDGE;
    share_btn->content->y = static_cast<float>(AppVO::STAGE_HEIGHT) - EDGE;
    share_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { share(); }, false, 0, this);
    rank_btn = bindElement<TouchScreenButton>("rank_btn");
    if (rank_btn) {
        // Drawn left of the share button around the same corner point.
        rank_btn->content->x = share_btn->content->x;
        rank_btn->content->y = share_btn->content->y;
        rank_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { joinBoard(); }, false, 0, this);
    }
    showBoardButton(false);
}

UIShare::~UIShare() {
    if (share_btn) share_btn->removeEventListenersOf(this);
    if (rank_btn) rank_btn->removeEventListenersOf(this);
}

void UIShare::setData(std::any d) {
    UIBase::setData(d);
    // Reset first, so data that holds no ShareDataVO leaves nothing of the previous result behind.
    score_ = -1;
    rankScore_ = 0;
    picture_.reset();
    if (const auto* vo = ShareDataVO::read(data_)) {
        score_ = vo->score;
        // Negative ranking scores become 0, which means there is nothing to upload.
        rankScore_ = vo->rankScore > 0 ? vo->rankScore : 0;
        picture_ = vo->picture;
    }
    showBoardButton(rankScore_ > 0 && !rank::RankManager::I().loggedIn());
}

bool UIShare::offersBoard() const { return rank_btn && rank_btn->content->visible; }

void UIShare::showBoardButton(bool on) {
    if (!rank_btn) return;
    rank_btn->content->visible = on;
    rank_btn->setEnabled(on);
    // Frame updates run only while the button is offered, as update() has no other work.
    setUseUpdate(on);
}

void UIShare::update() {
    if (offersBoard() && rank::RankManager::I().loggedIn()) showBoardButton(false);
}

void UIShare::joinBoard() {
    if (rankScore_ <= 0) return;
    rank::RankManager::I().uploadScore(GameVO::I().curGameID, rankScore_);
}

void UIShare::share() {
    const auto& vo = GameVO::I();
    ShareManager::I().share(vo.curGameType, vo.curGameID, score_, picture_);
}

void UIShare::dispose() {
    data_.reset();
    picture_.reset();
    score_ = -1;
    rankScore_ = 0;
    // Also ends the frame updates. The click listeners stay until destory(), so setData() can fill
    // the panel again.
    showBoardButton(false);
    UIBase::dispose();
}

void UIShare::destory() {
    if (destoryed) return;
    if (share_btn) share_btn->removeEventListenersOf(this);
    if (rank_btn) rank_btn->removeEventListenersOf(this);
    data_.reset();
    picture_.reset();
    UIBase::destory();
}

}  // namespace shell
