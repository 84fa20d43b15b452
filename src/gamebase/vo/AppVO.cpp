#include "gamebase/vo/AppVO.h"

#include <vector>

#include "contract/ZavGameEvent.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace gamebase {

namespace {
void send(const char* type, std::any data = {}) {
    auto root = AppVO::ROOT.lock();
    if (!root) return;
    contract::ZavGameEvent e(type, std::move(data));
    root->dispatchEvent(e);
}
}  // namespace

bool AppVO::LOADED() {
    auto root = ROOT.lock();
    auto stage = STAGE.lock();
    if (!root) return false;
    auto* parent = root->parent();
    return parent != nullptr && static_cast<const rt::DisplayObject*>(parent) != stage.get();
}

void AppVO::save(const std::string& d, std::function<void()> callBack) {
    contract::ZavGameEvent::SaveCallback cb = std::move(callBack);
    send(contract::ZavGameEvent::SAVE_DATA, std::vector<std::any>{d, cb});
}
void AppVO::load(ReadCallback callBack) {
    contract::ZavGameEvent::ReadCallback cb = std::move(callBack);
    send(contract::ZavGameEvent::READ_DATA, std::vector<std::any>{cb});
}
void AppVO::showTips(const std::string& str) { send(contract::ZavGameEvent::SHOW_TIPS, str); }
void AppVO::exitGame() { send(contract::ZavGameEvent::EXIT_GAME); }
void AppVO::showShareButton(int score) { send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, score); }
void AppVO::hideShareButton() { send(contract::ZavGameEvent::HIDE_SHARE_BUTTON); }
void AppVO::pauseGame() { send(contract::ZavGameEvent::PAUSE_GAME); }
void AppVO::resumeGame() { send(contract::ZavGameEvent::RESUME_GAME); }

}  // namespace gamebase
