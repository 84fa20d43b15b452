/*
 * Fish arrive pooled or newly constructed, in both cases with STATUS_REMOVED until Fish::init puts
 * them in play.
 */
#include "games/shellop/GameSingleton.h"

#include "games/shellop/parts/Fish.h"
#include "gamebase/utils/GameObjectPoor2.h"

namespace shellop {

std::shared_ptr<Fish> GameSingleton::getFish(int id) {
    if (auto f = gamebase::GameObjectPoor2::takeObject<Fish>(id)) return f;
    return gamebase::construct<Fish>(id);
}

}  // namespace shellop
