#pragma once
#include <memory>
#include <vector>

#include "games/zoomra/parts/Car.h"
#include "games/zoomra/parts/CarCreator.h"
#include "games/zoomra/vo/Line.h"
#include "games/zoomra/vo/ShowCarVO.h"
#include "gamebase/display/ui/SceneGameBase.h"
#include "gamebase/utils/Heartbeat.h"
#include "runtime/Container.h"

namespace zoomra {

// The crossing: cars set out in waves on four lanes, the player taps them to speed up, stop or
// go on; every arrival scores, the first collision ends the play.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "zoomra.s_bg";
    static constexpr const char* S_CRASH = "zoomra.s_crash";
    static constexpr double CHECK_CRASH_SECONDS = 0.3;  // every 7 frames
    static constexpr double END_DELAY_MS = 4000;
    static constexpr int SCORE_SPACING = 23;
    static constexpr float SCORE_SCALE = 1.2f;
    static constexpr double SCORE_COUNT_SECONDS = 1;

    SceneGame();
    void destory() override;

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseMovers() override;
    void resumeMovers() override;
    void roundEnded() override;

private:
    friend class SceneGameProbe;  // what the tests read
    // Ends the play: no more waves, no more taps. Safe to call again.
    void stopGameProcess();
    // One collision check over every pair of cars on the road.
    void checkCrash();
    void start();
    void buildLines();
    void showCars(const std::vector<ShowCarVO>& wave);
    void carArrived(const Car& car);
    static bool pairedLanes(int a, int b);

    std::shared_ptr<rt::Container> containerCar_;
    std::vector<Line> lineList_;
    std::unique_ptr<CarCreator> cc_;
    std::unique_ptr<gamebase::Heartbeat> checkCrashHB_;
};

}  // namespace zoomra
