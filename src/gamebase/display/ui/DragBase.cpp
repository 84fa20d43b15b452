/*
 * Lets the pointer carry a skin around. A press starts the drag and adds release listeners on the
 * skin and on the stage; a release ends the drag and removes them, while the press listener stays
 * for the next one. The listener ids double as flags, with 0 meaning not attached.
 */
#include "gamebase/display/ui/DragBase.h"

#include "gamebase/vo/AppVO.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"

namespace gamebase {

void DragBase::created() { beginDrag(); }

void DragBase::beginDrag() {
    if (press_ || destored_) return;
    press_ = listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
        if (canDrag) pressHandler();
    });
}

void DragBase::pressHandler() {
    // Without dragBounds the whole stage is the limit.
    Bounds b = dragBounds.value_or(Bounds(0, AppVO::STAGE_WIDTH, 0, AppVO::STAGE_HEIGHT));
    startDrag(rt::Rect{static_cast<float>(b.bLeft), static_cast<float>(b.bUp), static_cast<float>(b.width()),
                       static_cast<float>(b.height())});
    dragging_ = true;
    if (!releaseSkin_) {
        releaseSkin_ = listen(content_, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { onRelease(); });
        releaseOutside_ = listen(content_, rt::PointerEvent::RELEASE_OUTSIDE, [this](rt::Event&) { onRelease(); });
    }
    std::shared_ptr<rt::DisplayObject> stage;
    if (auto* s = content_->stage()) stage = s->self();
    if (stage && !releaseStage_) {
        releaseStage_ = listen(stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { onRelease(); });
        // The stage is remembered so that the listener comes off the object it was put on, even if
        // the skin has left the tree by then.
        releaseStageTarget_ = stage;
    }
}

// Several listeners may report the same release; dragging_ lets only the first one through.
void DragBase::onRelease() {
    if (canDrag && dragging_) releaseHandler();
}

void DragBase::releaseHandler() {
    dragging_ = false;
    stopDrag();
    unlisten(content_, releaseSkin_);
    unlisten(content_, releaseOutside_);
    unlisten(releaseStageTarget_.lock(), releaseStage_);
    releaseSkin_ = releaseOutside_ = releaseStage_ = 0;
}

// Dragging is locked during the flight, so the pointer and the tween do not both move the skin;
// endGoBack() unlocks it. Without an initPoint the skin stays where it is and can be dragged at
// once.
void DragBase::goBack() {
    if (!initPoint) {
        canDrag = true;
        return;
    }
    canDrag = false;
    rt::TweenVars v;
    v.x = initPoint->x;
    v.y = initPoint->y;
    v.onComplete = guard([this] { endGoBack(); });
    rt::Tween::to(content_, flyTime, v);
}

void DragBase::endGoBack() { canDrag = true; }

// Also ends a drag in progress. With press_ back at 0, beginDrag() can attach the skin again.
void DragBase::deleteDrag() {
    if (dragging_) stopDrag();
    dragging_ = false;
    unlisten(content_, press_);
    unlisten(content_, releaseSkin_);
    unlisten(content_, releaseOutside_);
    unlisten(releaseStageTarget_.lock(), releaseStage_);
    press_ = releaseSkin_ = releaseOutside_ = releaseStage_ = 0;
}

void DragBase::destory() {
    if (destored_) return;
    deleteDrag();
    UIGameBase::destory();
}

}  // namespace gamebase
