#include "shell/display/ui/UISubLevel.h"

#include "runtime/PointerEvent.h"
#include "shell/event/MyEvent.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/manager/WindowManager.h"

namespace shell {

UISubLevel::UISubLevel(const std::string& symbol) : UIBase(symbol) { bindBack(); }
UISubLevel::UISubLevel(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) { bindBack(); }

UISubLevel::~UISubLevel() {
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

void UISubLevel::dispose() {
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
