#pragma once
#include <memory>

#include "games/skyvek/parts/Plane.h"
#include "gamebase/data/Bounds.h"

namespace skyvek {

// The player's plane, the scene's child `tibo`. The player drags it inside the flight area; it
// fires by itself every FIRE_S seconds and reports the first craft its body touches.
class Tibo : public Plane {
public:
    static constexpr double FIRE_S = 0.3;
    static constexpr int MAX_HP = 100;

    Tibo(rt::ClipPtr skin, const gamebase::Bounds& bounds);
    // The one plane of the running game scene (also once destroyed, until the scene leaves).
    static std::shared_ptr<Tibo> I() { return instance().lock(); }

    gamebase::Bounds bounds;
    bool isDrag() const { return isDrag_; }

    void startRun();
    void setStatus(int s) override;
    void setPause(bool p) override;
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    static std::weak_ptr<Tibo>& instance();
    void press();
    void release();
    bool isDrag_ = false;
};

}  // namespace skyvek
