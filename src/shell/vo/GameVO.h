#pragma once
#include <map>
#include <optional>
#include <string>

#include "core/Single.h"
#include "shell/vo/PlayVO.h"

namespace pugi { class xml_node; }

namespace shell {

// The shared game state: the game list and which game is current.
class GameVO : public core::Single<GameVO> {
public:
    std::optional<std::string> appName;
    int curGameType = 1;
    int curGameID = 0;
    int lastGameType = 1;
    int lastGameID = 1;
    std::optional<std::string> version;
    std::map<int, std::map<int, PlayVO>> playList;

    // The entry of curGameType / curGameID, or nullptr.
    const PlayVO* playVO() const;

    // Applies a game-list document: the app name, then the entries of type `gameType` in document
    // order (a later entry with the same id replaces an earlier one).
    void readGameList(const pugi::xml_node& root, int gameType);
};

}  // namespace shell
