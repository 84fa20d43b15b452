#pragma once
#include <optional>

#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// An element the player drags: a press starts following the pointer (no centre snap) inside
// dragBounds or the design area; a release anywhere ends it; goBack() glides it to initPoint.
class DragBase : public UIGameBase {
public:
    using UIGameBase::UIGameBase;

    std::optional<rt::Point> initPoint;
    double flyTime = 0.25;
    std::optional<Bounds> dragBounds;

    void changeCanDrag(bool v) { canDrag = v; }
    bool dragging() const { return dragging_; }
    void goBack();
    void beginDrag();
    void deleteDrag();
    void destory() override;

protected:
    void created() override;
    virtual void pressHandler();
    virtual void releaseHandler();
    virtual void endGoBack();
    bool canDrag = true;

private:
    void onRelease();
    rt::ListenerId press_ = 0;
    rt::ListenerId releaseSkin_ = 0, releaseOutside_ = 0, releaseStage_ = 0;
    std::weak_ptr<rt::DisplayObject> releaseStageTarget_;
    bool dragging_ = false;
};

}  // namespace gamebase
