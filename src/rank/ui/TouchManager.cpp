/*
 * Follows the close and open touch events on the dispatcher and switches input on the second root
 * to match. Only the first init() counts.
 */
#include "rank/ui/TouchManager.h"

#include "rank/event/RankEvent.h"
#include "rank/event/RankEventDispatcher.h"
#include "rank/ui/UIManager.h"
#include "runtime/Stage.h"

namespace rank {

TouchManager::~TouchManager() {
    if (auto d = RankEventDispatcher::peek()) d->removeEventListenersOf(this);
}

void TouchManager::init(const std::shared_ptr<rt::Stage>& gpuStage) {
    if (hasInit_) return;
    hasInit_ = true;
    gpuStage_ = gpuStage;
    auto& bus = RankEventDispatcher::I();
    bus.addEventListener(RankEvent::CLOSE_TOUCH, [this](rt::Event&) { set(false); }, false, 0, this);
    bus.addEventListener(RankEvent::OPEN_TOUCH, [this](rt::Event&) {
        // An open event is ignored while a box or loading indicator is still up, so closing one of
        // them does not free touches under the other.
        auto ui = UIManager::peek();
        if (ui && (ui->box() || ui->loading())) return;
        set(true);
    }, false, 0, this);
}

void TouchManager::set(bool on) {
    auto s = gpuStage_.lock();
    if (!s) return;
    touchesOn_ = on;
    s->mouseEnabled = on;
    s->mouseChildren = on;
}

}  // namespace rank
