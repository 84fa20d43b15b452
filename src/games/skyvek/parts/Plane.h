#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/UIGameBase.h"
#include "gamebase/utils/Heartbeat.h"

namespace skyvek {

// Base of every craft: the player's plane, the enemies and the boss. Binds the skin's `hot`
// (hit box), `st_mc` (animation), `bulletPoint` (muzzle, removed from the skin) and optional
// `life` (health bar, a clock showing the health lost). Reports what it runs into; the scene
// applies the rules.
class Plane : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_IDLE = 0, STATUS_FLY = 1, STATUS_HURT = 2, STATUS_DEAD = 3;
    static constexpr int CATCH_WAIT = 0, CATCH_MOVE = 1;
    static constexpr int CATCH_MIN_S = 1, CATCH_MAX_S = 3;
    static constexpr double CATCH_PX_PER_S = 100;

    using UIGameBase::UIGameBase;

    // The enemies and the boss on screen, in the order they started (the player is never in it).
    static std::vector<std::shared_ptr<Plane>>& list();
    static bool hasBoss();
    static void resetList();

    int bulletType = 0, bulletSpeed = 0, power = 0, score = 0, treasure = 0, maxHp = 1;
    bool catchTarget = false;
    rt::Point bulletPoint;
    rt::DisplayObjectPtr hot;
    rt::ClipPtr st_mc;
    std::shared_ptr<gamebase::Clock> life;

    // Health to full, bar hidden; the subclasses start flying.
    virtual void init();
    // Takes power from the health and shows the bar.
    void hurt(int power);
    int hp() const { return hp_; }
    void setHp(int v);
    int status() const { return status_; }
    virtual void setStatus(int s);
    bool pause() const { return pause_; }
    virtual void setPause(bool p);
    int catchStatus() const { return catchStatus_; }
    virtual bool isBoss() const { return false; }

    // Whether the craft's `hot` overlaps o (bounding boxes on the stage); never once destroyed
    // or off the display.
    bool overlaps(const rt::DisplayObject& o) const;
    bool overlaps(const Plane& p) const { return p.hot && !p.destroyedOrGone() && overlaps(*p.hot); }
    bool destroyedOrGone() const;

    void destory() override;

protected:
    void created() override;
    std::shared_ptr<Plane> self() { return std::static_pointer_cast<Plane>(shared_from_this()); }
    void leaveList();

    // Firing timer: replaced in its own tick, so the old one is kept until the next replacement.
    void setFireTimer(double seconds, std::function<void()> fn);
    void stopFireTimer();
    // Following the player's height.
    void startCatch();
    void stopCatch();
    void stepCatch();

    // A quadratic ease-out run one frame at a time, so that a pause simply holds it.
    struct Glide {
        float from = 0, to = 0;
        int frames = 0, done = 0;
        bool active = false;
        void start(float a, float b, int n) { from = a, to = b, frames = n, done = 0, active = n > 0; }
        // The next value; inactive once it arrives.
        float step() {
            if (++done >= frames) {
                active = false;
                return to;
            }
            float t = static_cast<float>(done) / static_cast<float>(frames);
            return from + (to - from) * t * (2 - t);
        }
    };

    int hp_ = 1;
    int status_ = STATUS_IDLE;
    bool pause_ = false;
    int catchStatus_ = CATCH_WAIT;
    Glide catchMove_;
    std::unique_ptr<gamebase::Heartbeat> fireTimer_, fireRetired_;
    std::unique_ptr<gamebase::Heartbeat> catchTimer_, catchRetired_;
};

}  // namespace skyvek
