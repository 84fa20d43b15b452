/*
 * Checks that the games built into the registry agree with the game folders on disk and with the
 * class names the launcher gives for their ids. The first test walks the expected table and
 * compares folder, launcher name and registry entry game by game. The second walks the registry
 * itself, looks for repeated ids or classes, and then registers everything with the launcher. It
 * expects hasGame() to be false beforehand, so nothing run earlier in the same process may have
 * registered these games.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/GameRegistry.h"
#include "shell/manager/LoadGameManager.h"

namespace {

struct Expected {
    int id;
    const char* word;
};
// The map's buildings open these games (the game list's gameID is the building number).
constexpr Expected kGames[] = {{1, "oraku"}, {2, "skyvek"}, {3, "bopkin"}, {4, "zoomra"},
                               {5, "numbrel"}, {6, "shellop"}, {7, "clawbee"}};

const GameRegistry::Entry* entryFor(int id) {
    for (const auto& e : GameRegistry::builtGames())
        if (e.id == id) return &e;
    return nullptr;
}

TEST(GameRegistry, EveryGameFolderIsRegisteredUnderItsLauncherIdAndRootClass) {
    for (const auto& g : kGames) {
        SCOPED_TRACE(g.word);
        const std::string cls = std::string("Zav_") + g.word;
        EXPECT_EQ(shell::LoadGameManager::rootClass(1, g.id), cls);
        const bool present = std::filesystem::exists(std::filesystem::path(KV_GAMES_DIR) / g.word / (cls + ".h"));
        const auto* e = entryFor(g.id);
        // A missing folder is allowed, but then the registry must lack the game too: without
        // oraku/Zav_oraku.h under KV_GAMES_DIR, id 1 may have no entry.
        if (!present) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr) << "game folder exists but is not added to the build";
        EXPECT_EQ(e->cls, cls);
        auto root = e->make();
        ASSERT_TRUE(root);
        // The factory builds the game's own root class, not another game's.
        EXPECT_NE(std::string(typeid(*root).name()).find(cls), std::string::npos) << typeid(*root).name();
    }
}

TEST(GameRegistry, IdsAndClassesAreUniqueAndRegistrationReachesTheLauncher) {
    std::set<int> ids;
    std::set<std::string> classes;
    for (const auto& e : GameRegistry::builtGames()) {
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        EXPECT_TRUE(classes.insert(e.cls).second) << e.cls;
        EXPECT_FALSE(shell::LoadGameManager::hasGame(e.cls));
    }
    ASSERT_FALSE(GameRegistry::builtGames().empty());
    GameRegistry::registerBuiltGames();
    for (const auto& e : GameRegistry::builtGames()) EXPECT_TRUE(shell::LoadGameManager::hasGame(e.cls)) << e.cls;
}

}  // namespace
