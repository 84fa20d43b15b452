/*
 * Gives full screens their back button, their showing and hiding, and a painted surround for
 * displays that reach past the design. Both constructors bind the button, whose tap sends PREV_UI
 * rather than closing the screen itself. show() opens the screen, fits the backdrop and runs the
 * callback before it returns.
 */
#include "shell/display/ui/UISubLevel.h"

#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "shell/event/MyEvent.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

UISubLevel::UISubLevel(const std::string& symbol) : UIBase(symbol) { bindBack(); }
UISubLevel::UISubLevel(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) { bindBack(); }

UISubLevel::~UISubLevel() {
    // The click handler captures a raw `this` and the shared button may outlive the screen, so the
    // handler goes first.
    if (back_btn) back_btn->removeEventListenersOf(this);
}

void UISubLevel::bindBack() {
    back_btn = bindElement<TouchScreenButton>("back_btn");
    if (back_btn)
        back_btn->addEventListener(
            rt::PointerEvent::CLICK, [this](rt::Event&) { dispatch(MyEvent::PREV_UI); }, false, 0, this);
}

void UISubLevel::show(int, std::function<void()> callBack) {
    x = 0;
    UIUtil::open(*this);
    fitBackdrop();
    if (callBack) callBack();
}

void UISubLevel::hide() { UIUtil::close(*this); }

void UISubLevel::fillBackdrop(std::uint32_t above, std::uint32_t below, int stripes,
                              const std::function<std::uint32_t(int)>& stripe) {
    if (!backdrop_) {
        backdrop_ = std::make_shared<rt::Shape>();
        backdrop_->name = "backdrop";
        backdrop_->mouseEnabled = false;
        addChildAt(backdrop_, 0);
    }
    // A repeated call, such as after a resize, starts from an empty shape instead of piling up
    // rectangles.
    backdrop_->clear();
    const rt::Rect a = UIUtil::stageArea(*this);
    const float W = static_cast<float>(AppVO::STAGE_WIDTH), H = static_cast<float>(AppVO::STAGE_HEIGHT);
    // The design is 0..W by 0..H here: with W 800, an area at x -50 and 900 wide leaves 50 on
    // either side.
    if (a.top() < 0) backdrop_->fillRect(a.x, a.y, a.width, -a.y, above);
    if (a.bottom() > H) backdrop_->fillRect(a.x, H, a.width, a.bottom() - H, below);
    if (a.left() >= 0 && a.right() <= W) return;
    const float h = H / static_cast<float>(stripes) + 2;  // overlapping the next row: no seam between them
    for (int i = 0; i < stripes; ++i) {
        // With H 480 and 4 stripes, rows start at 0, 120, 240 and 360, each 122 high.
        const float rowY = H * static_cast<float>(i) / static_cast<float>(stripes);
        const std::uint32_t c = stripe(i);
        if (a.left() < 0) backdrop_->fillRect(a.x, rowY, -a.x, h, c);
        if (a.right() > W) backdrop_->fillRect(W, rowY, a.right() - W, h, c);
    }
}

void UISubLevel::dispose() {
    // Leaving the parent may drop the last other reference, so this one holds the screen until the
    // cache call.
    auto keep = std::static_pointer_cast<UIBase>(shared_from_this());
    removeFromParent();
    WindowManager::I().oc.disposeObject(keep);
}

void UISubLevel::destory() {
    if (destoryed) return;
    if (back_btn) back_btn->removeEventListenersOf(this);
    UIBase::destory();
}

}  // namespace shell
