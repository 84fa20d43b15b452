/*
 * Hands out cards and star bursts, reusing pooled objects where it can and constructing new ones
 * otherwise. Cards are pooled by kind, so a reused card already has the right face.
 */
#include "games/oraku/GameSingleton.h"

#include <algorithm>

#include "games/oraku/parts/EffectStar.h"
#include "games/oraku/parts/Poker.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "runtime/Log.h"

namespace oraku {

using namespace gamebase;

std::shared_ptr<Poker> GameSingleton::getPoker(int id) {
    // Falls back to ten kinds when peek gives no instance.
    const int kinds = peek() ? peek()->totalType : 10;
    if (id < 1 || id > kinds) {
        rt::Log::print("oraku: no card kind " + std::to_string(id) + ", using the nearest one");
        // With ten kinds, 0 becomes 1 and 12 becomes 10.
        id = std::clamp(id, 1, kinds);
    }
    if (auto p = GameObjectPoor2::takeObject<Poker>(id)) return p;
    return construct<Poker>(std::string(POKER_SKIN) + std::to_string(id), id);
}

std::shared_ptr<EffectStar> GameSingleton::getStar() {
    auto cls = classOf<EffectStar>();
    auto taken = GameObjectPool::getObject(cls);
    if (auto star = std::dynamic_pointer_cast<EffectStar>(taken)) return star;
    // Someone else's star: back where it came from, and a burst of our own.
    if (taken) GameObjectPool::disposeObject(taken);
    return construct<EffectStar>();
}

}  // namespace oraku
