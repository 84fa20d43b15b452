/*
 * Ties the stage's lifecycle and orientation events to the rest of the app. Activation and
 * deactivation drive analytics and the global volume, exiting is passed to analytics, and
 * orientation events are logged and possibly cancelled. Separately, a timer started in the
 * constructor requests full screen and triggers the root's first start. Stage and root are held
 * weakly, so this object keeps neither alive.
 */
#include "shell/manager/ScreenManager.h"

#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Device.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/Kelvanto_Android.h"
#include "shell/manager/VolumeManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

ScreenManager::ScreenManager(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Container>& uiLayer,
                             const std::shared_ptr<Kelvanto_Android>& root)
    : stage_(stage), uiLayer_(uiLayer), root_(root) {
    if (stage) {
        // The trailing this tags the listener with its owner, which lets the destructor remove all
        // five in one call without storing ids.
        stage->addEventListener(rt::Event::ACTIVATE, [](rt::Event&) {
            remote::RemoteParamsManager::I().onResume();
            VolumeManager::I().setGlobalVolume(1);
        }, false, 0, this);
        stage->addEventListener(rt::Event::DEACTIVATE, [](rt::Event&) {
            remote::RemoteParamsManager::I().onPause();
            VolumeManager::I().setGlobalVolume(0);
        }, false, 0, this);
        stage->addEventListener(rt::Event::EXITING, [](rt::Event&) {
            remote::RemoteParamsManager::I().onKillProcessOrExit();
        }, false, 0, this);
        // Both the changing and the change event go through the same handler, so each is logged
        // and tested by the same rule.
        stage->addEventListener(rt::OrientationEvent::ORIENTATION_CHANGING, [this](rt::Event& e) { orientation(e); },
                                false, 0, this);
        stage->addEventListener(rt::OrientationEvent::ORIENTATION_CHANGE, [this](rt::Event& e) { orientation(e); },
                                false, 0, this);
    }
    rt::Log::print("激活窗口");
    timers_.setTimeout(SWITCH_DELAY_MS, [this] { landscape(); });
}

ScreenManager::~ScreenManager() {
    if (auto s = stage_.lock()) s->removeEventListenersOf(this);
}

void ScreenManager::landscape() {
    if (rt::Runtime::exists()) rt::Runtime::current().device().requestFullScreen(true);
    if (!first) return;
    // Cleared before the call, so reaching this method again from within firstStart() cannot start
    // the app twice.
    first = false;
    if (auto root = root_.lock()) root->firstStart();
}

void ScreenManager::orientation(rt::Event& e) {
    // The cast is unchecked; this handler must be registered for orientation events alone.
    auto& o = static_cast<rt::OrientationEvent&>(e);
    std::string line;
    for (int i = 0; i < 20; ++i) line += "+";
    rt::Log::print(line);
    rt::Log::print(e.type);
    rt::Log::print("屏幕旋转：" + o.beforeOrientation + " -> " + o.afterOrientation);
    if (auto s = stage_.lock())
        rt::Log::print("屏幕大小：" + std::to_string(s->stageWidth()) + " : " + std::to_string(s->stageHeight()));
    const std::string& to = o.afterOrientation;
    // In landscape mode a turn to "rotatedLeft" or "rotatedRight" goes through and "default" is
    // cancelled; otherwise the two sideways values are the ones cancelled, and "upsideDown" goes
    // through.
    bool refuse = AppVO::LANDSCAPE ? (to == "upsideDown" || to == "unknown" || to == "default")
                                   : (to == "rotatedLeft" || to == "rotatedRight");
    if (refuse) e.preventDefault();
}

}  // namespace shell
