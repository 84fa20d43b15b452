/*
 * Makes waves in a chain: each createCar call builds one wave, sends it on the hub and sets a
 * timer for the next call. The wave number count drives both the number of cars and the gap.
 * Pausing stops the pending timer, and destory ends the chain for good.
 */
#include "games/zoomra/parts/CarCreator.h"

#include "games/zoomra/GameSingleton.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/MyMaths.h"

namespace zoomra {

using gamebase::MyMaths;

// The first wave goes out from inside the constructor, so its listeners run before the maker has
// stored its pointer to this object.
CarCreator::CarCreator() { createCar(); }

CarCreator::~CarCreator() { destory(); }

int CarCreator::maxCars(int n) { return n < 10 ? 1 : n < 20 ? 2 : 3; }

int CarCreator::minGap(int n) { return n < 10 ? 5 : n < 20 ? 4 : n < 30 ? 3 : 2; }

void CarCreator::createCar() {
    if (destoryed_) return;
    hb.reset();  // may be the caller: its tick touches nothing after this handler returns
    list.clear();
    const int most = maxCars(count);
    const int n = most == 1 ? 1 : static_cast<int>(MyMaths::getRandom(1, most, true));
    // Shuffling the lane ids and taking the first n gives each car its own lane; n is at most 3,
    // within the 4 ids.
    lineIDList = MyMaths::randomAry(lineIDList);
    for (int i = 0; i < n; ++i)
        list.push_back(ShowCarVO{static_cast<int>(MyMaths::getRandom(1, GameSingleton::CAR_KINDS, true)),
                                 lineIDList[static_cast<size_t>(i)], 100 * n});
    ++count;
    gamebase::GameEventDispatcher::send(GameSingleton::SHOW_CAR, list);
    // Uses the number already raised: after wave 9 count is 10, so the gap is drawn from 4 to 5
    // seconds, not 5 to 6.
    const int low = minGap(count);
    hb = std::make_unique<gamebase::Heartbeat>(MyMaths::getRandom(low, low + 1, true), [this] { createCar(); });
    // A new timer must take over the pause state, or a wave made during a pause would start the
    // clock again.
    hb->pause = pause_;
}

void CarCreator::setPause(bool v) {
    pause_ = v;
    if (hb) hb->pause = v;
}

void CarCreator::destory() {
    if (destoryed_) return;
    destoryed_ = true;
    hb.reset();
}

}  // namespace zoomra
