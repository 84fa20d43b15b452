/*
 * Turns a game-list entry into a running game by way of a class name. The static table gives the
 * name for a type and id, the registry gives the factory for that name, and the art library is
 * asked whether the matching modules are there. loadGame() does every check before it touches the
 * screen caches, then sends the built root over the event bus, where WindowManager brings up the
 * host screen. Factories therefore have to be registered before the first launch.
 */
#include "shell/manager/LoadGameManager.h"

#include <any>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/event/vo/ShowUIEventVO.h"
#include "shell/manager/BoxManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/util/GC.h"
#include "shell/util/LangUtil.h"
#include "shell/vo/GameLaunchVO.h"
#include "shell/vo/PlayVO.h"

namespace shell {

const std::map<int, std::map<int, std::string>>& LoadGameManager::gameTable() {
    static const std::map<int, std::map<int, std::string>> table{
        {1,
         {{1, "Zav_oraku"},
          {2, "Zav_skyvek"},
          {3, "Zav_bopkin"},
          {4, "Zav_zoomra"},
          {5, "Zav_numbrel"},
          {6, "Zav_shellop"},
          {7, "Zav_clawbee"}}},
    };
    return table;
}

// Type 1 with id 4 gives "Zav_zoomra"; type 2 stops at the first lookup, and type 1 with id 8 at
// the second.
std::string LoadGameManager::rootClass(int gameType, int gameID) {
    const auto& t = gameTable();
    auto ti = t.find(gameType);
    if (ti == t.end()) return "";
    auto gi = ti->second.find(gameID);
    return gi == ti->second.end() ? "" : gi->second;
}

// The registry outlives every manager (static initialisers register into it).
std::map<std::string, contract::GameFactory>& LoadGameManager::factories() {
    static auto* f = new std::map<std::string, contract::GameFactory>();  // never destroyed: no static-order trouble
    return *f;
}

bool LoadGameManager::registerGame(const std::string& cls, contract::GameFactory factory) {
    factories()[cls] = std::move(factory);
    return true;
}

void LoadGameManager::unregisterGame(const std::string& cls) { factories().erase(cls); }

bool LoadGameManager::hasGame(const std::string& cls) {
    auto it = factories().find(cls);
    // A name registered with an empty factory counts as not built, so loadGame() never calls an
    // empty one.
    return it != factories().end() && it->second;
}

void LoadGameManager::tipFail() {
    MyEventDispatcher::I().dispatchEvent(
        MyEvent::SHOW_EFFECT,
        ShowEffectEventVO::of<EffectTips>("EffectTips", LangUtil::TIPS_LOAD_GAME_FAIL, AppVO::CENTER_POINT(), false, 3));
}

std::vector<std::string> LoadGameManager::artModulesOf(const std::string& cls) {
    std::vector<std::string> out{"gamebase"};
    const std::string prefix = "Zav_";
    // "Zav_zoomra" gives gamebase and zoomra; a bare "Zav_", or a name with the prefix elsewhere,
    // gives gamebase alone.
    if (cls.rfind(prefix, 0) == 0 && cls.size() > prefix.size()) out.push_back(cls.substr(prefix.size()));
    return out;
}

std::string LoadGameManager::brokenArtOf(const std::string& cls) {
    // Without a runtime there is no art library to ask, and the check passes.
    if (!rt::Runtime::exists()) return "";
    const auto& art = rt::Runtime::current().art();
    for (const auto& m : artModulesOf(cls))
        if (art.symbolsOf(m).empty()) return m;
    return "";
}

bool LoadGameManager::loadGame(const PlayVO* playVO) {
    // A null entry becomes an empty class name and leaves at the next test, which is why playVO
    // can be dereferenced further down.
    const std::string cls = playVO ? rootClass(playVO->type, playVO->id) : "";
    if (cls.empty() || !hasGame(cls)) {
        rt::Log::print("没有游戏：" + (cls.empty() ? std::string("null") : cls));
        tipFail();
        return false;
    }
    if (const std::string broken = brokenArtOf(cls); !broken.empty()) {
        rt::Log::print("launcher: " + cls + " not started: the art module " + broken + " did not load");
        tipFail();
        return false;
    }
    std::shared_ptr<contract::IZavGame> root = factories()[cls]();
    // Tested before the caches are emptied, so a refused launch leaves the pooled boxes and
    // screens as they were.
    if (!root || !root->displayObject()) {
        rt::Log::print("没有游戏：" + cls);
        tipFail();
        return false;
    }
    // Every pooled box and screen goes; the map is on screen, not in the cache, and stays.
    BoxManager::I().oc.clear();
    WindowManager::I().oc.clear();
    GC::gc();
    GameLaunchVO launch;
    launch.root = root;
    launch.url = playVO->url;
    launch.width = DESIGN_WIDTH;
    launch.height = DESIGN_HEIGHT;
    // WindowManager drops requests that arrive during a screen change, so true means the request
    // was sent, not that the screen is up.
    MyEventDispatcher::I().dispatchEvent(MyEvent::NEXT_UI, ShowUIEventVO("UIGame", launch.wrap()));
    return true;
}

}  // namespace shell
