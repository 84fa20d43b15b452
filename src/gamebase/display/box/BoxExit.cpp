#include "gamebase/display/box/BoxExit.h"

#include "contract/IZavGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/HideBoxVO.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Stage.h"

namespace gamebase {

namespace {
// Runs from the box manager while the box is being hidden; holds nothing of the box.
void exitHandler() {
    if (AppVO::LOADED()) {
        AppVO::exitGame();
    } else if (auto root = std::dynamic_pointer_cast<contract::IZavGame>(AppVO::ROOT.lock())) {
        root->destroy();
    }
}
}  // namespace

void BoxExit::created() {
    BoxBase::created();
    if (auto c = clipChild("yes_btn")) {
        yes_btn = construct<UIButton>(c);
        yes_btn->onClick(guard([this] { yes(); }));
    }
    if (auto c = clipChild("no_btn")) {
        no_btn = construct<UIButton>(c);
        no_btn->onClick(guard([this] { no(); }));
    }
}

void BoxExit::onShow() {
    if (auto stage = AppVO::STAGE.lock()) {
        GameEvent e(GameEvent::ACTIVE_PAUSE);
        stage->dispatchEvent(e);
    }
    BoxBase::onShow();
}

void BoxExit::yes() {
    GameManager::I()->startBoxSound("click2");
    // Taken before the chain: the game may be gone when the hide request returns.
    auto stage = AppVO::STAGE.lock();
    GameEventDispatcher::send(GameEvent::HIDE_BOX, HideBoxVO{true, exitHandler});
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);  // no hub after a teardown: goes nowhere
    if (stage) {
        GameEvent e(GameEvent::ACTIVE_CLOSE);
        stage->dispatchEvent(e);
    }
}

void BoxExit::no() {
    GameManager::I()->startBoxSound("click2");
    GameEventDispatcher::send(GameEvent::HIDE_BOX, HideBoxVO{true, {}});
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
}

void BoxExit::destory() {
    if (destored_) return;
    if (yes_btn) yes_btn->destory();
    if (no_btn) no_btn->destory();
    BoxBase::destory();
}

}  // namespace gamebase
