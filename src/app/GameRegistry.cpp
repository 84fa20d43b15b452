/*
 * Hands the shell's launcher a factory for each mini-game compiled into this program. Each game's
 * include and its registration sit under the same KV_GAME_ macro, so a game left out of the build
 * needs neither its header nor its library.
 */
#include "app/GameRegistry.h"

#include <memory>

#include "shell/manager/LoadGameManager.h"

// KV_GAME_<WORD> is defined by the build for each game library that exists.
#if defined(KV_GAME_ORAKU)
#include "games/oraku/Zav_oraku.h"
#endif
#if defined(KV_GAME_SKYVEK)
#include "games/skyvek/Zav_skyvek.h"
#endif
#if defined(KV_GAME_BOPKIN)
#include "games/bopkin/Zav_bopkin.h"
#endif
#if defined(KV_GAME_ZOOMRA)
#include "games/zoomra/Zav_zoomra.h"
#endif
#if defined(KV_GAME_NUMBREL)
#include "games/numbrel/Zav_numbrel.h"
#endif
#if defined(KV_GAME_SHELLOP)
#include "games/shellop/Zav_shellop.h"
#endif
#if defined(KV_GAME_CLAWBEE)
#include "games/clawbee/Zav_clawbee.h"
#endif

namespace {
// Registers a factory rather than an object, so no game root is built until the factory is called.
// The string must match the class name the launcher looks up, as nothing ties it to Root.
template <class Root>
void add(const char* cls) {
    shell::LoadGameManager::registerGame(cls, [] { return std::make_shared<Root>(); });
}
}  // namespace

void GameRegistry::registerBuiltGames() {
#if defined(KV_GAME_ORAKU)
    add<oraku::Zav_oraku>("Zav_oraku");
#endif
#if defined(KV_GAME_SKYVEK)
    add<skyvek::Zav_skyvek>("Zav_skyvek");
#endif
#if defined(KV_GAME_BOPKIN)
    add<bopkin::Zav_bopkin>("Zav_bopkin");
#endif
#if defined(KV_GAME_ZOOMRA)
    add<zoomra::Zav_zoomra>("Zav_zoomra");
#endif
#if defined(KV_GAME_NUMBREL)
    add<numbrel::Zav_numbrel>("Zav_numbrel");
#endif
#if defined(KV_GAME_SHELLOP)
    add<shellop::Zav_shellop>("Zav_shellop");
#endif
#if defined(KV_GAME_CLAWBEE)
    add<clawbee::Zav_clawbee>("Zav_clawbee");
#endif
}
