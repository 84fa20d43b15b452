/*
 * Runs the start-up loads in sequence: the save file, then the encrypted game list, then the
 * optional delay. Saved state is therefore already applied when the list is read into GameVO. The
 * save step calls back on failure too, so an unreadable game list is what leads to fHand.
 */
#include "shell/manager/LoadResourceManager.h"

#include "runtime/Log.h"
#include "shell/GameConst.h"
#include "shell/kest/myTools/LoadXML.h"
#include "shell/manager/SaveLoadManager.h"
#include "shell/vo/GameVO.h"

namespace shell {

LoadResourceManager::LoadResourceManager(std::function<void()> rHand, double delay,
                                         std::function<void(const std::string&)> fHand)
    : rHand_(std::move(rHand)), fHand_(std::move(fHand)), delay_(delay) {
    // SaveLoadManager is a singleton and can hold this callback longer than this object lives. The
    // weak pointer expires with alive_, so a late callback does not touch a destroyed object.
    std::weak_ptr<bool> alive = alive_;
    SaveLoadManager::I().load([this, alive] {
        if (alive.lock()) loadList();
    });
}

LoadResourceManager::~LoadResourceManager() { *alive_ = false; }

void LoadResourceManager::loadList() {
    loader_ = std::make_unique<LoadXML>(
        GameConst::DIR_DATA() + "data" + GameConst::FILENAME_WORD_EXTENSION,
        [this](const pugi::xml_document& xml, const std::any&) {
            // The list is filled before complete(), so rHand finds the games in GameVO.
            GameVO::I().readGameList(xml.document_element(), GameConst::GAME_TYPE);
            complete();
        },
        [this](const std::string& url) {
            rt::Log::print("游戏列表读取失败：" + url);
            auto f = std::move(fHand_);
            if (f) f(url);
        },
        std::any(), GameConst::PRIVATE_KET(), "aes", "cbc");
}

void LoadResourceManager::complete() {
    if (delay_ <= 0) {
        auto r = std::move(rHand_);
        if (r) r();
        return;
    }
    // The delay is in seconds and the timer takes milliseconds: the default 0.5 becomes 500.
    timers_.setTimeout(delay_ * 1000, [this] {
        auto r = std::move(rHand_);
        if (r) r();
    });
}

}  // namespace shell
