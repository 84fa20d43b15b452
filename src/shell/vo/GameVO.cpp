/*
 * Fills the shared game list from XML and looks up the current entry by type, then by id.
 */
#include "shell/vo/GameVO.h"

#include <pugixml.hpp>

namespace shell {

const PlayVO* GameVO::playVO() const {
    auto t = playList.find(curGameType);
    if (t == playList.end()) return nullptr;
    auto g = t->second.find(curGameID);
    return g == t->second.end() ? nullptr : &g->second;
}

void GameVO::readGameList(const pugi::xml_node& root, int gameType) {
    if (auto app = root.child("app")) appName = app.attribute("appName").as_string();
    for (auto play : root.children("play")) {
        PlayVO p = PlayVO::parse(play);
        // Entries already in playList stay, unless the same type and id are read again.
        if (p.type != gameType) continue;
        playList[p.type][p.id] = p;
    }
}

}  // namespace shell
