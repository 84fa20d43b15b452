/*
 * Places a share button and, when it is clicked, hands the current game with the score and picture
 * from setData() to ShareManager. The game's type and id come from GameVO at the moment of the
 * click, not from the data. dispose() drops the data but keeps the click listener for another use,
 * while destory() removes it.
 */
#include "shell/display/ui/share/UIShare.h"

#include "shell/vo/ShareDataVO.h"

#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/PointerEvent.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/ShareManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/vo/GameVO.h"

namespace shell {

UIShare::UIShare() : UIBase(std::string(SKIN)) {
    share_btn = bindElement<TouchScreenButton>("share_btn");
    if (!share_btn) return;
    // The button's art is drawn up and left of its origin, so the origin is the corner point.
    share_btn->content->x = static_cast<float>(AppVO::STAGE_WIDTH) - EDGE;
    share_btn->content->y = static_cast<float>(AppVO::STAGE_HEIGHT) - EDGE;
    share_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { share(); }, false, 0, this);
}

UIShare::~UIShare() {
    if (share_btn) share_btn->removeEventListenersOf(this);
}

void UIShare::setData(std::any d) {
    UIBase::setData(d);
    // Reset first, so data that ShareDataVO cannot read leaves score -1 and no picture from the
    // previous use.
    score_ = -1;
    picture_.reset();
    if (const auto* vo = ShareDataVO::read(data_)) {
        score_ = vo->score;
        picture_ = vo->picture;
    }
}

void UIShare::share() {
    const auto& vo = GameVO::I();
    ShareManager::I().share(vo.curGameType, vo.curGameID, score_, picture_);
}

void UIShare::dispose() {
    data_.reset();
    picture_.reset();
    score_ = -1;
    UIBase::dispose();
}

void UIShare::destory() {
    if (destoryed) return;
    if (share_btn) share_btn->removeEventListenersOf(this);
    data_.reset();
    picture_.reset();
    UIBase::destory();
}

}  // namespace shell
