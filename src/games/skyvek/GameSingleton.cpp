/*
 * Hands out the moving pieces from object pools. Enemies, bullets and pick-ups are pooled per id,
 * as their skins differ, while the boss has a single pool. The id is clamped before the lookup, so
 * asking for enemy 7 gives enemy 4 from pool 4.
 */
#include "games/skyvek/GameSingleton.h"

#include <algorithm>

#include "games/skyvek/parts/Boss.h"
#include "games/skyvek/parts/Bullet.h"
#include "games/skyvek/parts/Enermy.h"
#include "games/skyvek/parts/Tool.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/GameObjectPoor2.h"

namespace skyvek {

using gamebase::GameObjectPool;
using gamebase::GameObjectPoor2;

std::shared_ptr<Enermy> GameSingleton::getEnermy(int id) {
    id = std::clamp(id, 1, 4);
    return GameObjectPoor2::getObject<Enermy>(id, id);
}

std::shared_ptr<Boss> GameSingleton::getBoss() { return GameObjectPool::getObject<Boss>(); }

std::shared_ptr<Bullet> GameSingleton::getBullet(int id) {
    id = std::clamp(id, 0, 3);
    return GameObjectPoor2::getObject<Bullet>(id, id);
}

std::shared_ptr<Tool> GameSingleton::getTool(int id) {
    id = std::clamp(id, 1, 2);
    return GameObjectPoor2::getObject<Tool>(id, id);
}

}  // namespace skyvek
