#pragma once
#include <memory>

#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace zoomra {

class Car;

// The game's per-launch state: the score, the play flags, the hub event types and the car factory.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "zoomra_";
    // Sent by CarCreator with the std::vector<ShowCarVO> of one wave.
    static constexpr const char* SHOW_CAR = "zoomra_出车";
    // Sent by a Car that reached the end of its lane, with itself (std::shared_ptr<Car>).
    static constexpr const char* SCORE = "zoomra_得分";
    static constexpr int CAR_KINDS = 4;


    // A car of look id (1 to 4) from the keyed pool, made on a miss; none for another id.
    std::shared_ptr<Car> getCar(int id);
};

}  // namespace zoomra
