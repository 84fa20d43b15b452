#pragma once
#include <memory>

#include "games/skyvek/parts/Plane.h"

namespace skyvek {

// The boss (skin `skyvek.boss`, frame 1 normal, 2 hurt): glides in to BOSS_X and stays there,
// follows the player's height and now and then charges and fires its beam `skill`, which hurts
// the player on every firing frame it overlaps the player's `hot`.
class Boss : public Plane {
public:
    static constexpr float BOSS_X = 1024 - 115;
    static constexpr double GLIDE_S = 2;
    static constexpr int BEAM_MIN_S = 3, BEAM_MAX_S = 5;
    static constexpr int FIRE_FRAME = 24;
    static constexpr int SHOOT_IDLE = 0, SHOOT_CHARGE = 1, SHOOT_FIRE = 2;
    static constexpr int MAX_HP = 30, SCORE = 1000, TREASURE = 100;

    Boss();
    rt::ClipPtr skill;
    int skillPower = 3;
    int shootStatus() const { return shootStatus_; }
    bool gliding() const { return glide_.active; }
    bool isBoss() const override { return true; }

    void init() override;
    void setStatus(int s) override;
    void setPause(bool p) override;
    void dispose() override;

protected:
    void created() override;
    void update() override;

private:
    void nextBeam();
    void stepBeam();
    int shootStatus_ = SHOOT_IDLE;
    Glide glide_;
    bool pooled_ = false;
};

}  // namespace skyvek
