#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contract/IZavGame.h"
#include "core/Single.h"

namespace shell {

struct PlayVO;

// The game launcher: finds the root class of a game-list entry, builds the root and asks the screen
// manager for the host screen with it.
//
// The shell never includes a game. Each game's root class is known here by name only; whoever links
// the games in (the app, or a test) registers a factory under that name. A class without a factory
// is a game that is not built: loading it shows the tip "加载游戏失败". So does a game whose art did
// not load: it would open on a blank scene without even a back button.
class LoadGameManager : public core::Single<LoadGameManager> {
public:
    static constexpr int DESIGN_WIDTH = 1024;
    static constexpr int DESIGN_HEIGHT = 768;

    // Root class names by game type and game id; only type 1 has games.
    static const std::map<int, std::map<int, std::string>>& gameTable();
    // The root class of an entry, "" when the table has none.
    static std::string rootClass(int gameType, int gameID);

    // Adds or replaces the factory of a root class; returns true (for static initialisers).
    static bool registerGame(const std::string& cls, contract::GameFactory factory);
    static void unregisterGame(const std::string& cls);
    static bool hasGame(const std::string& cls);

    // The art modules a root class needs: the framework's "gamebase" and the game's own, named
    // after the class (Zav_<word> -> <word>).
    static std::vector<std::string> artModulesOf(const std::string& cls);
    // The first of those modules the art library has no symbols of (its file missing, empty or
    // unreadable), or "" when all are there.
    static std::string brokenArtOf(const std::string& cls);

    // Launches the entry's game; nullptr (no entry), no built class or broken art gives the tip
    // and nothing else. Returns whether the host screen was asked for.
    bool loadGame(const PlayVO* playVO);

private:
    static std::map<std::string, contract::GameFactory>& factories();
    static void tipFail();
};

}  // namespace shell
