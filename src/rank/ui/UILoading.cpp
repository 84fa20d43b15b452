/*
 * Restarts the loading animation from frame 1 at each showing and stops it on dispose, so an
 * indicator waiting in the pool does not play on.
 */
#include "rank/ui/UILoading.h"

#include "rank/ui/UIManager.h"
#include "runtime/Clip.h"

namespace rank {

UILoading::UILoading() : UIBase("rank_loading") {
    typeName = "rank::UILoading";
    mouseEnabled = false;
    mouseChildren = false;
}

void UILoading::shown() {
    UIBase::shown();
    if (auto ui = UIManager::peek()) scaleX = scaleY = ui->fitScale();
    if (auto c = mc()) c->gotoAndPlay(1);
}

void UILoading::dispose() {
    if (auto c = mc()) c->stop();
    UIBase::dispose();
}

}  // namespace rank
