/*
 * Drives one target from the hole up to standing, then down or through a hit. setStatus() shows
 * the state's frame, restarts the inner clip and leaves the next change either to a timer from
 * after() or to update(), which watches the clip's frames. A tap is only dispatched as
 * HIT_SUSLIKS; the hit states are set from outside.
 */
#include "games/bopkin/parts/Susliks.h"

#include "games/bopkin/vo/SuslikVO.h"

#include "games/bopkin/GameSingleton.h"
#include "gamebase/GameManager.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

namespace bopkin {

using namespace gamebase;

void Susliks::created() {
    // The skin shows frame 1 and waits: nothing moves before the play starts.
    content_->gotoAndStop(STATUS_HOLE);
    content_->mouseChildren = false;
    listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
        // Taps count only while standing with a word, so a second tap is ignored once the first
        // has led to another status.
        if (!GameManager::I()->canClick || status_ != STATUS_STAND || word_.empty()) return;
        dispatch(GameSingleton::HIT_SUSLIKS, SuslikVO{{}, std::static_pointer_cast<Susliks>(shared_from_this())}.wrap());
    });
}

void Susliks::setData(const std::any& d) {
    UIGameBase::setData(d);
    auto* s = std::any_cast<std::string>(&d);
    // Data that is not a string gives an empty word, and the target then ignores taps.
    word_ = s ? *s : std::string();
}

rt::ClipPtr Susliks::stateClip() const { return clipChild("st_mc"); }

void Susliks::after(double minSec, double maxSec, int next) {
    double s = MyMaths::getRandom(minSec, maxSec);
    timer_ = std::make_unique<Heartbeat>(s, guard([this, next] { setStatus(next); }));
    // A timer made during a pause has to start paused, because pause() reached only the timer that
    // existed then.
    timer_->pause = paused_;
}

void Susliks::setStatus(int s) {
    if (destored_) return;
    // The timer may be the caller: retire it, and let it go once its tick has returned.
    if (timer_) {
        timer_->destory();
        retired_ = std::move(timer_);
    }
    status_ = s;
    content_->gotoAndStop(s);
    if (auto st = stateClip()) {
        st->gotoAndStop(1);
        if (!paused_) st->play();
    }
    switch (s) {
        case STATUS_HOLE:
            setUseUpdate(false);
            after(3, 6, STATUS_UP);
            break;
        case STATUS_UP:
            // Sent before standing, so a listener can supply the word through setData() in time
            // for STATUS_STAND to show it.
            dispatch(GameSingleton::REQUEST_WORD, SuslikVO{{}, std::static_pointer_cast<Susliks>(shared_from_this())}.wrap());
            setUseUpdate(true);
            break;
        case STATUS_STAND: {
            if (auto box = clipChild("word_txt"))
                if (auto t = std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("_txt"))) t->setText(word_);
            setUseUpdate(false);
            after(2, 4, STATUS_DOWN);
            break;
        }
        default:
            setUseUpdate(true);
            break;
    }
}

void Susliks::update() {
    auto gs = GameSingleton::peek();
    if (gs && gs->pause) return;
    auto st = stateClip();
    // The state ends two frames early: with 10 frames, frame 8 is the first to get past this line.
    // Without a clip it ends at the next update.
    if (st && st->currentFrame() < st->totalFrames() - 2) return;
    // After a wrong hit the target stands again with a new wait of 2 to 4 seconds; after a right
    // one it returns to the hole.
    if (status_ == STATUS_UP || status_ == STATUS_WRONG)
        setStatus(STATUS_STAND);
    else if (status_ == STATUS_RIGHT || status_ == STATUS_DOWN)
        setStatus(STATUS_HOLE);
}

void Susliks::pause() {
    paused_ = true;
    if (timer_) timer_->pause = true;
    if (auto st = stateClip()) st->stop();
}

void Susliks::resume() {
    paused_ = false;
    if (timer_) timer_->pause = false;
    if (auto st = stateClip()) st->play();
}

void Susliks::destory() {
    if (destored_) return;
    timer_.reset();
    retired_.reset();
    if (auto st = stateClip()) st->stop();
    UIGameBase::destory();
}

}  // namespace bopkin
