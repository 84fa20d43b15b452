#pragma once
#include <memory>
#include <string>

#include "gamebase/display/ui/UIGameBase.h"

namespace oraku {

// One card. Frame 1 is the face of its kind, frame 2 the common back. The state decides the
// frame, the horizontal scale and whether the card ticks; the turn is a squeeze to nothing and
// back, the other side showing in the second half.
class Poker : public gamebase::UIGameBase {
public:
    static constexpr int FACE_UP = 1;
    static constexpr int FACE_DOWN = 2;      // the only state that takes a tap
    static constexpr int TURN_DOWN_1 = 3;    // face shown, narrowing
    static constexpr int TURN_DOWN_2 = 4;    // back shown, widening
    static constexpr int TURN_UP_1 = 5;      // back shown, narrowing
    static constexpr int TURN_UP_2 = 6;      // face shown, widening; then checked when it has a partner
    static constexpr int VANISH = 7;         // fading out where it lies
    static constexpr int FRAME_FACE = 1;
    static constexpr int FRAME_BACK = 2;
    static constexpr float TURN_STEP = 0.2f;   // horizontal scale per tick
    static constexpr float FADE_STEP = 0.2f;   // alpha per tick

    Poker(const std::string& skin, int kind) : UIGameBase(skin), id(kind) {}

    const int id;  // the kind, 1 to 10

    // The first card of the pair this card closes, or none.
    std::shared_ptr<Poker> partner() const { return partner_.lock(); }
    void setPartner(const std::shared_ptr<Poker>& p) { partner_ = p; }

    // No partner, fully opaque, face down.
    void init();
    int status() const { return status_; }
    void setStatus(int s);
    // Off the display and into the pool of its kind.
    void dispose() override;

protected:
    void created() override;
    void update() override;

private:
    int status_ = FACE_DOWN;
    std::weak_ptr<Poker> partner_;
};

}  // namespace oraku
