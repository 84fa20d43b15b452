/*
 * Holds the clip on its last frame over a white backdrop, then reports through the stored
 * callback, either inside run or from a timer. autoSize creates the backdrop, so fitBackdrop does
 * nothing before it, or while the movie is off the stage.
 */
#include "shell/display/ui/startMovie/AppStartMovie.h"

#include "runtime/Clip.h"
#include "runtime/Shape.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

AppStartMovie::AppStartMovie() : UISimpleBase("app_start_movie") {
    if (auto clip = mc()) clip->stop();
}

void AppStartMovie::run(std::function<void(const std::shared_ptr<AppStartMovie>&)> cb, double delaySeconds) {
    callback = std::move(cb);
    // Seconds become milliseconds: 1.5 is kept as 1500. Zero or less finishes inside this call.
    delay = delaySeconds * 1000;
    if (auto clip = mc()) clip->gotoAndStop(clip->totalFrames());
    if (delay <= 0) finish();
    else timers_.setTimeout(delay, [this] { finish(); });
}

void AppStartMovie::finish() {
    // Taken out before it is called, so a second finish finds nothing to run and the callback may
    // start a new run.
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(std::static_pointer_cast<AppStartMovie>(shared_from_this()));
}

void AppStartMovie::autoSize(float w, float h) {
    if (!backdrop_) {
        backdrop_ = std::make_shared<rt::Shape>();
        backdrop_->name = "backdrop";
        addChildAt(backdrop_, 0);
    }
    const float sw = static_cast<float>(AppVO::STAGE_WIDTH), sh = static_cast<float>(AppVO::STAGE_HEIGHT);
    backdrop_->clear();
    backdrop_->fillRect(-sw / 2, -sh / 2, sw, sh, 0xFFFFFF, 1);
    setWidth(w);
    setHeight(h);
    fitBackdrop();  // after the sizing, which measures the design-sized backdrop
}

void AppStartMovie::fitBackdrop() {
    if (!backdrop_ || !stage()) return;
    const rt::Rect r = UIUtil::stageArea(*this);
    backdrop_->clear();
    backdrop_->fillRect(r.x, r.y, r.width, r.height, 0xFFFFFF, 1);
}

void AppStartMovie::destory() {
    if (destoryed) return;
    // Stops a pending finish from calling back after the teardown.
    timers_.clearAll();
    if (auto clip = mc()) clip->stop();
    UISimpleBase::destory();
    removeFromParent();
}

}  // namespace shell
