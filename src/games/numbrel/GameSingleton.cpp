/*
 * Zeroes the score and shuffles the puzzles for a new game, and fetches bottles from the pool by
 * skin id.
 */
#include "games/numbrel/GameSingleton.h"

#include "games/numbrel/parts/Bottle.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/MyMaths.h"

namespace numbrel {

void GameSingleton::reset() {
    gameScore = 0;
    numList = gamebase::MyMaths::randomAry(numList);
}

std::shared_ptr<Bottle> GameSingleton::getBottle(int id) {
    return gamebase::GameObjectPoor2::getObject<Bottle>(id, id);
}

}  // namespace numbrel
