#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/Container.h"

namespace spread {

// The module's base for skinned elements: it wraps a skin clip and forwards position, scale,
// visibility, children, hit tests and listening to it. dispose() takes the skin off its parent and
// hands the element back to its pool; destory() (once) stops its frame updates, clears its delay
// and takes the skin off its parent.
class SpreadElement {
public:
    explicit SpreadElement(std::shared_ptr<rt::Container> skin);
    virtual ~SpreadElement();
    SpreadElement(const SpreadElement&) = delete;
    SpreadElement& operator=(const SpreadElement&) = delete;

    const std::shared_ptr<rt::Container> skin;
    bool destored = false;

    void setPosition(float x, float y);
    void setScale(float s);
    void setVisible(bool v) { skin->visible = v; }
    bool visible() const { return skin->visible; }
    float x() const { return skin->x; }
    float y() const { return skin->y; }
    void addChild(std::shared_ptr<rt::DisplayObject> child) { skin->addChild(std::move(child)); }
    bool hitTestPoint(float sx, float sy) const { return skin->hitTestPoint(sx, sy, true); }
    rt::ListenerId addEventListener(const std::string& type, rt::Listener fn) {
        return skin->addEventListener(type, std::move(fn), false, 0, this);
    }

    // Per-frame updates through the module's frame process.
    void startUpdate();
    void stopUpdate();
    virtual void update() {}
    // One pending delay; a new one replaces it.
    void delay(double ms, std::function<void()> fn);
    void clearDelay();

    std::function<void(SpreadElement&)> toPool;  // set by whoever took it from the pool
    virtual void dispose();
    virtual void destory();

private:
    rt::TimerScope timers_;
    rt::TimerHandle delay_;
};

}  // namespace spread
