#pragma once
#include <array>
#include <memory>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"
#include "runtime/Geometry.h"
#include "runtime/Sound.h"

namespace zoomra {

// A car on its lane. The skin (zoomra.car1 ... car4) faces right at rotation 0: frame 1 driving
// or stopped, 2 speeding (its st_mc plays), 3 wrecked. click_mc takes the taps, sound_mc is the
// engine (its timeline runs while the engine sounds), hot1, hot2 ... are the hidden hit areas.
class Car : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_DRIVE = 1;
    static constexpr int STATUS_SPEED = 2;
    static constexpr int STATUS_STOP = 3;
    static constexpr int STATUS_CRASH = 4;
    static constexpr float speed0 = 10;  // px per frame, driving
    static constexpr float speed1 = 16;  // px per frame, speeding
    static constexpr float ARRIVE_DISTANCE = 20;
    static constexpr const char* S_ENGINE = "zoomra.s_engine";
    // One engine pitch per car on the road (at most three drive at once), so several cars sound
    // like several cars.
    static constexpr std::array<const char*, 3> S_ENGINES = {S_ENGINE, "zoomra.s_engine2", "zoomra.s_engine3"};
    static constexpr const char* S_ACCELERATE = "zoomra.s_accelerate";

    // The cars on the road, in the order they set out.
    static std::vector<std::shared_ptr<Car>>& list();

    explicit Car(int kind);

    const int id;  // its look, and its pool key
    int score = 0;
    int lineID = 0;
    rt::Point startPoint, endPoint;
    double speedX = 0, speedY = 0;

    void init(int lineID, rt::Point startPoint, rt::Point endPoint, int score);
    // Whether any hit area of this car overlaps any of the other's, by bounding boxes.
    bool crash(const Car& other) const;
    int status() const { return status_; }
    void setStatus(int s);
    bool pause() const { return pause_; }
    void setPause(bool v);
    // The engine channel while it sounds, else 0, and which engine sound it plays.
    rt::Sound::Channel engine() const { return engine_; }
    const char* engineSound() const { return engineSound_; }
    // Off the road, silent, off the display, back into the pool of its look.
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void tapped();
    void engineOn();
    void engineOff();
    void leaveList();
    rt::ClipPtr stClip() const;

    rt::ClipPtr click_mc;
    rt::ClipPtr sound_mc;
    std::vector<rt::DisplayObjectPtr> hotList;
    rt::Sound::Channel engine_ = 0;
    const char* engineSound_ = S_ENGINE;
    int status_ = STATUS_DRIVE;
    bool pause_ = false;
    bool onRoad_ = false;
};

}  // namespace zoomra
