/*
 * Fetches swimmers from the keyed pool, clamping the id first so that fish id 9 is served as look
 * 4 and id 0 as look 1.
 */
#include "games/clawbee/GameSingleton.h"

#include <algorithm>

#include "games/clawbee/parts/Fish.h"
#include "games/clawbee/parts/Rubbish.h"
#include "gamebase/utils/GameObjectPoor2.h"

namespace clawbee {

using gamebase::GameObjectPoor2;

std::shared_ptr<Fish> GameSingleton::getFish(int id) {
    id = std::clamp(id, 1, Fish::KINDS);
    return GameObjectPoor2::getObject<Fish>(id, id);
}

std::shared_ptr<Fish> GameSingleton::getRubbish(int id) {
    id = std::clamp(id, 1, Rubbish::KINDS);
    return GameObjectPoor2::getObject<Rubbish>(id, id);
}

}  // namespace clawbee
