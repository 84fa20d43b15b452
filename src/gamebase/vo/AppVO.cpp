/*
 * Turns the game's calls to its host into ZavGameEvent objects dispatched on ROOT. Calls with
 * arguments pack them into a value object, wrapped as the event's data; the rest send the bare
 * type. All of them go through send, whose locked pointer keeps the root alive until the dispatch
 * returns.
 */
#include "gamebase/vo/AppVO.h"

#include <vector>

#include "contract/ReadDataEventVO.h"
#include "contract/SaveDataEventVO.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/TipsEventVO.h"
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
    // A root placed directly on the stage is top-level; any other parent counts as a host, and so
    // does any parent once the stage has expired.
    return parent != nullptr && static_cast<const rt::DisplayObject*>(parent) != stage.get();
}

void AppVO::save(const std::string& d, std::function<void()> callBack) {
    contract::SaveDataEventVO vo;
    vo.text = d;
    vo.done = std::move(callBack);
    send(contract::ZavGameEvent::SAVE_DATA, vo.wrap());
}
void AppVO::load(ReadCallback callBack) {
    contract::ReadDataEventVO vo;
    vo.answer = std::move(callBack);
    send(contract::ZavGameEvent::READ_DATA, vo.wrap());
}
void AppVO::showTips(const std::string& str) {
    contract::TipsEventVO vo;
    vo.text = str;
    send(contract::ZavGameEvent::SHOW_TIPS, vo.wrap());
}
void AppVO::exitGame() { send(contract::ZavGameEvent::EXIT_GAME); }
void AppVO::showShareButton(int score, bool won, int level) {
    contract::ShareButtonEventVO vo;
    vo.score = score;
    // A score of -1, the default, is reported as won whatever the flag says; score 0 with won
    // false stays a loss.
    vo.won = won || score == -1;
    vo.level = level;
    send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, vo.wrap());
}
void AppVO::hideShareButton() { send(contract::ZavGameEvent::HIDE_SHARE_BUTTON); }
void AppVO::pauseGame() { send(contract::ZavGameEvent::PAUSE_GAME); }
void AppVO::resumeGame() { send(contract::ZavGameEvent::RESUME_GAME); }

}  // namespace gamebase
