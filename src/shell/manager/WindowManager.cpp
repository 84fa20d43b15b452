/*
 * Runs the screen changes asked for on the event bus, one at a time, and keeps the way back.
 * request() and prev() hide the current screen, hold it in lastUI and call showUI(), which puts
 * the new one on the content layer. isChanging blocks further requests until the new screen
 * reports that it is shown and hideLastUI() disposes of the old one. The history is a list of
 * class names, so going back prepares a screen by name and passes it no data.
 */
#include "shell/manager/WindowManager.h"

#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Container.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowUIEventVO.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/SoundController.h"

namespace shell {

WindowManager::WindowManager() {
    auto& bus = MyEventDispatcher::I();
    // Builds one handler for each show type: 1 for a step forward, 0 for a forced screen. An event
    // with a different payload is ignored.
    auto req = [this](int showType) {
        return [this, showType](MyEvent& e) {
            if (auto* vo = std::any_cast<ShowUIEventVO>(&e.data)) request(vo->uiClass, vo->data, showType);
        };
    };
    bus.addEventListener(MyEvent::NEXT_UI, req(1), false, 0, false, this);
    bus.addEventListener(MyEvent::SHOW_MUST_UI, req(0), false, 0, false, this);
    bus.addEventListener(MyEvent::PREV_UI, [this](MyEvent&) { prev(); }, false, 0, false, this);
    bus.addEventListener(MyEvent::KEY_BACK_DOWN, [this](MyEvent&) { backKey(); }, false, 0, false, this);
    bus.addEventListener(MyEvent::ADS_INITED, [this](MyEvent&) { applyBanner(); }, false, 0, false, this);
}

WindowManager::~WindowManager() {
    // The bus handlers were added with `this` as their last argument, the same key that is given
    // up here; they must not outlive the manager they capture.
    MyEventDispatcher::forget(this);
    if (auto s = stage_.lock()) {
        s->removeEventListener(pauseId_);
        s->removeEventListener(closeId_);
    }
}

bool WindowManager::bindUI(const std::string& cls, std::function<std::shared_ptr<UIBase>()> factory) {
    return LoadUIManager::bind(cls, LoadUIManager::TYPE_UI, std::move(factory));
}

void WindowManager::setContent(const std::shared_ptr<rt::Container>& c) {
    content_ = c;
    // Takes the old listeners off before adding new ones, so a second call does not make one pause
    // ask for two interstitials.
    if (auto old = stage_.lock()) {
        old->removeEventListener(pauseId_);
        old->removeEventListener(closeId_);
    }
    stage_.reset();
    pauseId_ = closeId_ = 0;
    if (!rt::Runtime::exists()) return;
    auto stage = rt::Runtime::current().stagePtr();
    stage_ = stage;
    // The framework's exit box reports on the display root: chances of an interstitial.
    pauseId_ = stage->addEventListener(MyEvent::GAME_PAUSE_BY_USER, [](rt::Event&) {
        remote::AdvertisementManager::I().showInterstitial(remote::RemoteParamsManager::I().showAdPerWhenPause);
    });
    closeId_ = stage->addEventListener(MyEvent::GAME_CLOSE_BY_USER, [](rt::Event&) {
        remote::AdvertisementManager::I().showInterstitial(remote::RemoteParamsManager::I().showAdPerWhenBack);
    });
}

std::shared_ptr<UISubLevel> WindowManager::currentUI() const {
    auto c = content_.lock();
    if (!c || c->numChildren() == 0) return nullptr;
    // The bottom child counts as the current screen; a child of another type gives null, as an
    // empty layer does.
    return std::dynamic_pointer_cast<UISubLevel>(c->getChildAt(0));
}

void WindowManager::request(const std::string& cls, const std::any& data, int showType) {
    if (isChanging) return;
    auto cur = currentUI();
    // Asking for the screen already shown does nothing, so it is not entered into the history
    // twice.
    if (cur && cur->className() == cls) return;
    if (cur) {
        lastUI = cur;
        // Going from A to B leaves the list at [A] and A in lastUI; showUI() takes the entry back
        // if B cannot be shown.
        list.push_back(cur->className());
        cur->hide();
    }
    showUI(cls, showType, data);
}

void WindowManager::prev() {
    if (isChanging) return;
    // Nothing to go back to (only a back button on the first screen can ask): stay where we are.
    if (list.empty()) return;
    if (auto cur = currentUI()) {
        lastUI = cur;
        cur->hide();
    }
    std::string cls = list.back();
    list.pop_back();
    showUI(cls, -1);
}

void WindowManager::backKey() {
    // A set lastUI means a change is still running, and the key is ignored until it ends.
    if (!useBackKey || !currentUI() || lastUI) return;
    if (list.empty()) {
        if (rt::Runtime::exists()) rt::Runtime::current().quit(0);
        return;
    }
    prev();
}

void WindowManager::replaceUI(const std::string& cls) {
    request(cls, {}, 0);
    // Must follow the request, which itself adds the current screen to the history.
    list.clear();
}

void WindowManager::showUI(const std::string& requested, int showType, const std::any& data) {
    // The class may be swapped here, as when the play limit puts its rest screen in place of the
    // map; everything below uses the swapped name.
    const std::string cls = redirect ? redirect(requested) : requested;
    isChanging = true;
    MyEventDispatcher::I().dispatchEvent(MyEvent::UPDATE_TOOL_BAR, cls);
    std::shared_ptr<UISubLevel> shown;
    // The handler captures locals by reference and `shown` is tested right after the call, so it
    // has to run before showUI() returns.
    bool ok = LoadUIManager::I().showUI(
        cls,
        [&](const std::any&) {
            // Takes out the instance that LoadUIManager has just prepared on top of the cache.
            auto inst = std::dynamic_pointer_cast<UISubLevel>(oc.getObject(cls, nullptr));
            auto c = content_.lock();
            if (!inst || !c) return;
            inst->name = inst->className();
            c->addChild(inst);
            if (lastUI) lastUI->doHide(showType);
            shown = inst;
            inst->show(showType, [this] { hideLastUI(); });
        },
        {}, std::any(std::vector<std::any>{cls, showType, data}));
    if (!ok || !shown) {
        // No screen for the class: keep the one we had, usable, and forget the step into history.
        isChanging = false;
        if (lastUI) {
            // A failed step forward removes the entry request() added; a failed step back returns
            // the class that was to be shown.
            if (!list.empty() && showType >= 0) list.pop_back();
            else if (showType < 0) list.push_back(cls);
            lastUI->show(0, {});
            lastUI.reset();
        }
        return;
    }
    if (showType != 0) SoundController::instance().play("change_page");
    // Data arrives after show() has been called, so a screen cannot count on it while being shown.
    if (data.has_value()) shown->setData(data);
    applyBanner();
}

void WindowManager::hideLastUI() {
    isChanging = false;
    if (lastUI) {
        // Emptied before dispose() runs, so whatever that sets off finds the change already
        // finished.
        auto last = std::move(lastUI);
        lastUI.reset();
        last->dispose();
    }
}

void WindowManager::applyBanner() {
    auto cur = currentUI();
    auto& ads = remote::AdvertisementManager::I();
    // With no screen at all the banner is hidden too.
    if (cur && cur->isMapScreen()) ads.showBanner(100, true);
    else ads.hideBanner();
}

}  // namespace shell
