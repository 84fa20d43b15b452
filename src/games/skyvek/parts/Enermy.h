#pragma once
#include "games/skyvek/parts/Plane.h"

namespace skyvek {

// An enemy plane of type 1 to 4 (skin `skyvek.enermy<id>`): flies left, fires at once and then
// every 1 to 3 s; types 3 and 4 follow the player's height. Pooled per type.
class Enermy : public Plane {
public:
    static constexpr float SPEED = 6;
    static constexpr float OUT_X = -150;
    static constexpr int FIRE_MIN_S = 1, FIRE_MAX_S = 3;

    struct Stats {
        int bulletType, bulletSpeed, maxHp, power, score, treasure;
        bool catchTarget;
    };
    static const Stats& stats(int id);

    explicit Enermy(int id);
    int id = 1;

    void init() override;
    void setStatus(int s) override;
    void setPause(bool p) override;
    void dispose() override;

protected:
    void update() override;

private:
    void shoot();
    bool pooled_ = false;
};

}  // namespace skyvek
