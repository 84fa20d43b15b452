/*
 * Hands out cars by look: an id outside 1 to CAR_KINDS is logged and gives null, otherwise a
 * pooled car is reused before a new one is constructed.
 */
#include "games/zoomra/GameSingleton.h"

#include <string>

#include "games/zoomra/parts/Car.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "runtime/Log.h"

namespace zoomra {

std::shared_ptr<Car> GameSingleton::getCar(int id) {
    if (id < 1 || id > CAR_KINDS) {
        rt::Log::print("zoomra: no car of look " + std::to_string(id));
        return nullptr;
    }
    if (auto c = gamebase::GameObjectPoor2::takeObject<Car>(id)) return c;
    return gamebase::construct<Car>(id);
}

}  // namespace zoomra
