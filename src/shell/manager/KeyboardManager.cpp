/*
 * Cancels the default action of the back and menu keys and makes back a two-step quit. Key down
 * does nothing but cancel; key up leads to backUp(), so holding the key does not count as a second
 * press. The `delay` timer is what remembers the first press.
 */
#include "shell/manager/KeyboardManager.h"

#include "runtime/KeyboardEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/GameConst.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/util/LangUtil.h"

namespace shell {

KeyboardManager::KeyboardManager(const std::shared_ptr<rt::Stage>& stage) : stage_(stage) {
    if (!stage) return;
    downId_ = stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [](rt::Event& e) {
        auto& k = static_cast<rt::KeyboardEvent&>(e);
        if (k.keyCode == GameConst::KEY_BACK || k.keyCode == GameConst::KEY_MENU) e.preventDefault();
    });
    upId_ = stage->addEventListener(rt::KeyboardEvent::KEY_UP, [this](rt::Event& e) {
        auto& k = static_cast<rt::KeyboardEvent&>(e);
        if (k.keyCode == GameConst::KEY_MENU) e.preventDefault();
        if (k.keyCode != GameConst::KEY_BACK) return;
        e.preventDefault();
        backUp();
    });
}

KeyboardManager::~KeyboardManager() {
    // The key-up handler holds a bare `this`, so it has to be removed before the object goes.
    if (auto s = stage_.lock()) {
        s->removeEventListener(downId_);
        s->removeEventListener(upId_);
    }
}

rt::Point KeyboardManager::tipPoint() {
    return {AppVO::STAGE_WIDTH * 0.5f, static_cast<float>(AppVO::STAGE_HEIGHT) - TIP_FROM_BOTTOM};
}

// Presses at 0 and 1500 ms quit, as the first one's timer is still active; presses at 0 and 2500
// ms show the tip twice, as the window closed at 2000 ms.
void KeyboardManager::backUp() {
    if (delay && rt::Runtime::current().clock().active(delay)) {
        rt::Runtime::current().quit(0);
        return;
    }
    MyEventDispatcher::I().dispatchEvent(
        MyEvent::SHOW_EFFECT,
        ShowEffectEventVO::of<EffectTips>("EffectTips", LangUtil::TIPS_QUIT_GAME, tipPoint(), false, 3));
    delay = timers_.setTimeout(QUIT_WINDOW_MS, [this] { delay = {}; });
}

}  // namespace shell
