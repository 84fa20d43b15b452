#pragma once
#include <memory>
#include <vector>

#include "games/zoomra/vo/ShowCarVO.h"
#include "gamebase/utils/Heartbeat.h"

namespace zoomra {

// The wave generator: sends one wave at once when made, then one after each gap, each wave's cars
// on different lanes. Waves grow and gaps shrink with the wave number.
class CarCreator {
public:
    CarCreator();
    ~CarCreator();
    CarCreator(const CarCreator&) = delete;
    CarCreator& operator=(const CarCreator&) = delete;

    int count = 1;                       // the number of the next wave
    std::vector<ShowCarVO> list;         // the wave being built
    std::vector<int> lineIDList{1, 2, 3, 4};

    bool pause() const { return pause_; }
    void setPause(bool v);
    void destory();  // removes the wave timer
    bool destoryed() const { return destoryed_; }

    // Cars in wave `count` at most, and the whole seconds of the gap set after it (by the next number).
    static int maxCars(int count);
    static int minGap(int nextCount);

private:
    void createCar();
    std::unique_ptr<gamebase::Heartbeat> hb;
    bool pause_ = false;
    bool destoryed_ = false;
};

}  // namespace zoomra
