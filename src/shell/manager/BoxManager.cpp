/*
 * Takes box requests from the bus or from showBox and shows them one at a time. tryShow takes the
 * front request, gets the box through LoadUIManager, puts it on the container layer and listens
 * for CLOSE_BOX; onClosed then frees the slot and turns to the next request. setLayers has to come
 * first, because a request that finds no container is dropped. The screen manager's back key goes
 * off when a box is shown and on again when one closes with nothing queued.
 */
#include "shell/manager/BoxManager.h"

#include "runtime/Container.h"
#include "runtime/Shape.h"
#include "shell/display/ui/box/BoxBase.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

BoxManager::BoxManager() {
    auto& bus = MyEventDispatcher::I();
    bus.addEventListener(
        MyEvent::SHOW_BOX,
        [this](MyEvent& e) {
            if (auto* vo = std::any_cast<ShowBoxEventVO>(&e.data)) showBox(*vo);
        },
        false, 0, false, this);
    bus.addEventListener(MyEvent::HIDE_BOX, [this](MyEvent&) { closeBox(); }, false, 0, false, this);
    // Priority 1 puts this ahead of priority 0 handlers of the same key. With no box open it does
    // nothing.
    bus.addEventListener(MyEvent::KEY_BACK_DOWN, [this](MyEvent&) { closeBox(); }, false, 1, false, this);
}

BoxManager::~BoxManager() {
    MyEventDispatcher::forget(this);
    // The box is shared and may outlive the manager, while its listener holds a bare pointer to
    // it.
    if (box && closeId_) box->removeEventListener(closeId_);
}

bool BoxManager::bindBox(const std::string& cls, std::function<std::shared_ptr<UIBase>()> factory) {
    return LoadUIManager::bind(cls, LoadUIManager::TYPE_BOX, std::move(factory));
}

namespace {
// The whole display root, the letterbox's bands included.
void fitDimOf(BoxBase& b) {
    if (!b.black) return;
    // The rectangle is measured in the coordinates of the dim's parent, so a dim without one falls
    // back to the design area.
    const rt::Rect r = b.black->parent() ? UIUtil::stageArea(*b.black->parent())
                                         : rt::Rect{0, 0, static_cast<float>(AppVO::STAGE_WIDTH),
                                                    static_cast<float>(AppVO::STAGE_HEIGHT)};
    b.black->graphics().clear();
    b.black->graphics().fillRect(r.x, r.y, r.width, r.height, 0x000000, 0.5f);
}
}  // namespace

void BoxManager::fitDim() {
    if (box) fitDimOf(*box);
}

void BoxManager::setLayers(const std::shared_ptr<rt::Container>& blackLayer,
                           const std::shared_ptr<rt::Container>& container) {
    black_ = blackLayer;
    container_ = container;
}

void BoxManager::showBox(const ShowBoxEventVO& vo) {
    queue_.push_back(vo);
    tryShow();
}

void BoxManager::closeBox() {
    // This just asks the box to close; the slot stays taken until CLOSE_BOX reaches onClosed.
    if (box) box->close();
}

void BoxManager::tryShow() {
    while (!box && !queue_.empty()) {
        ShowBoxEventVO vo = std::move(queue_.front());
        queue_.pop_front();
        // The callback has to run before showUI returns: it uses the local request by reference,
        // and the loop tests box straight afterwards.
        LoadUIManager::I().showUI(vo.boxClass, [&](const std::any&) {
            auto inst = std::dynamic_pointer_cast<BoxBase>(oc.getObject(vo.boxClass, nullptr));
            auto layer = container_.lock();
            if (!inst || !layer) return;
            inst->name = inst->className();
            inst->setPosition(vo.point.value_or(AppVO::CENTER_POINT()));
            inst->reset();
            layer->addChild(inst);
            if (vo.black) {
                auto dim = ObjectPool::getObject<EmptySprite>();
                dim->name = "box_black";
                if (auto b = black_.lock()) b->addChild(dim);
                inst->black = dim;
                // Comes after the dim has joined its layer and been stored in the box, since
                // fitDimOf reads both.
                fitDimOf(*inst);
            }
            if (vo.data.has_value()) inst->setData(vo.data);
            box = inst;
            closeId_ = inst->addEventListener(BoxBase::CLOSE_BOX, [this](rt::Event&) { onClosed(); });
            WindowManager::I().useBackKey = false;
        });
        // A box class without a binding is dropped; the next request gets its turn.
    }
}

void BoxManager::onClosed() {
    if (box && closeId_) box->removeEventListener(closeId_);
    closeId_ = 0;
    // The slot must be empty before tryShow, whose loop does not start while a box is held.
    box.reset();
    if (queue_.empty()) WindowManager::I().useBackKey = true;
    else tryShow();
}

}  // namespace shell
