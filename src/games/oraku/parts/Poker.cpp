/*
 * Drives a card through its flips and its fade as a small state machine. setStatus sets the frame,
 * scale and updating for a state, and update moves the animation on until it calls setStatus for
 * the next one. A flip narrows the card to nothing, swaps the frame while it is edge-on, and
 * widens it again. Taps and finished pairs are reported as events.
 */
#include "games/oraku/parts/Poker.h"

#include "games/oraku/GameSingleton.h"
#include "games/oraku/vo/PokerVO.h"
#include "gamebase/GameManager.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "runtime/PointerEvent.h"

namespace oraku {

using namespace gamebase;

void Poker::created() {
    content_->mouseChildren = false;
    listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
        // A card that is turning, face up or vanishing ignores taps, so it cannot be selected
        // twice.
        if (!GameManager::I()->canClick || status_ != FACE_DOWN) return;
        dispatch(GameSingleton::SELECT_POKER, PokerVO{{}, std::static_pointer_cast<Poker>(shared_from_this())}.wrap());
    });
    init();
}

void Poker::init() {
    // A leftover partner would make the card send CHECK_POKER after its next flip.
    partner_.reset();
    setAlpha(1);
    setVisible(true);
    setScaleY(1);
    setStatus(FACE_DOWN);
}

void Poker::setStatus(int s) {
    // The range test relies on FACE_UP being the lowest status value and VANISH the highest.
    if (s < FACE_UP || s > VANISH) return;
    status_ = s;
    switch (s) {
        case FACE_UP:
            gotoAndStop(FRAME_FACE);
            setScaleX(1);
            setUseUpdate(false);
            break;
        case FACE_DOWN:
            gotoAndStop(FRAME_BACK);
            setScaleX(1);
            setUseUpdate(false);
            break;
        case TURN_DOWN_1:
            gotoAndStop(FRAME_FACE);
            setScaleX(1);
            setUseUpdate(true);
            break;
        case TURN_DOWN_2:
            gotoAndStop(FRAME_BACK);
            setScaleX(0);
            setUseUpdate(true);
            break;
        case TURN_UP_1:
            gotoAndStop(FRAME_BACK);
            setScaleX(1);
            setUseUpdate(true);
            break;
        case TURN_UP_2:
            gotoAndStop(FRAME_FACE);
            setScaleX(0);
            setUseUpdate(true);
            break;
        case VANISH:
            setScaleX(1);
            setUseUpdate(true);
            break;
    }
}

void Poker::update() {
    switch (status_) {
        case TURN_DOWN_1:
            setScaleX(scaleX() - TURN_STEP);
            // The small margin absorbs rounding from repeated float steps, which may not hit 0
            // exactly; 0.999 does the same at the wide end.
            if (scaleX() <= 0.001f) setStatus(TURN_DOWN_2);
            break;
        case TURN_DOWN_2:
            setScaleX(scaleX() + TURN_STEP);
            if (scaleX() >= 0.999f) setStatus(FACE_DOWN);
            break;
        case TURN_UP_1:
            setScaleX(scaleX() - TURN_STEP);
            if (scaleX() <= 0.001f) setStatus(TURN_UP_2);
            break;
        case TURN_UP_2:
            setScaleX(scaleX() + TURN_STEP);
            if (scaleX() >= 0.999f) {
                setStatus(FACE_UP);
                // Sent after the change to FACE_UP, so listeners find the card settled. A card
                // without a partner turns up silently.
                if (partner()) dispatch(GameSingleton::CHECK_POKER, PokerVO{{}, std::static_pointer_cast<Poker>(shared_from_this())}.wrap());
            }
            break;
        case VANISH:
            setAlpha(alpha() - FADE_STEP);
            if (alpha() <= 0.001f) {
                setAlpha(0);
                // The status stays VANISH, so the invisible card still takes no taps.
                setUseUpdate(false);
            }
            break;
        default:
            setUseUpdate(false);
            break;
    }
}

void Poker::dispose() {
    if (destored_) return;
    setUseUpdate(false);
    partner_.reset();
    content_->removeFromParent();
    // Pooled under its kind, the key by which getPoker looks for it.
    GameObjectPoor2::disposeObject(shared_from_this(), id);
}

}  // namespace oraku
