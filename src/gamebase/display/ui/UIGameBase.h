#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "gamebase/utils/construct.h"
#include "runtime/Geometry.h"

namespace gamebase {

class GameEvent;

// The element base: one drawn skin (a timeline clip) and the display operations forwarded to it.
//
// Lifetime rules, so that an element released inside its own callback is safe:
// - every listener, tick handler and delayed call the element registers through this base is
//   tagged with the element and removed on destory() and on destruction;
// - while one of them runs, the element is kept alive, and once destory() ran none runs again;
// - destory() also stops the skin's tweens and takes the skin out of the display tree.
// Elements are made by construct<T>() (utils/construct.h), which names the skin after the class
// and then calls created().
class UIGameBase : public std::enable_shared_from_this<UIGameBase> {
public:
    UIGameBase();                                  // an empty clip
    explicit UIGameBase(const std::string& skin);  // the art library's symbol of that name
    explicit UIGameBase(const char* skin) : UIGameBase(std::string(skin)) {}
    explicit UIGameBase(rt::ClipPtr skin);         // used directly (for example a skin's child)
    virtual ~UIGameBase();
    UIGameBase(const UIGameBase&) = delete;
    UIGameBase& operator=(const UIGameBase&) = delete;

    // The element whose skin is o, if any (the skin's back reference).
    static std::shared_ptr<UIGameBase> of(const rt::DisplayObject* o);
    // Called once by construct<T>(): class name on the skin, back reference, then created().
    void finishCreate();

    const rt::ClipPtr& content() const { return content_; }

    // Forwarded display properties.
    float x() const { return content_->x; }
    void setX(float v) { content_->x = v; }
    float y() const { return content_->y; }
    void setY(float v) { content_->y = v; }
    float alpha() const { return content_->alpha; }
    void setAlpha(float v) { content_->alpha = v; }
    float scaleX() const { return content_->scaleX; }
    void setScaleX(float v) { content_->scaleX = v; }
    float scaleY() const { return content_->scaleY; }
    void setScaleY(float v) { content_->scaleY = v; }
    void setScale(float v) { content_->scaleX = content_->scaleY = v; }
    float rotation() const { return content_->rotation; }
    void setRotation(float v) { content_->rotation = v; }
    bool visible() const { return content_->visible; }
    void setVisible(bool v) { content_->visible = v; }
    const std::string& name() const { return content_->name; }
    void setName(const std::string& v) { content_->name = v; }
    float width() const { return content_->width(); }
    void setWidth(float v) { content_->setWidth(v); }
    float height() const { return content_->height(); }
    void setHeight(float v) { content_->setHeight(v); }
    bool mouseEnabled() const { return content_->mouseEnabled; }
    void setMouseEnabled(bool v) { content_->mouseEnabled = v; }
    bool mouseChildren() const { return content_->mouseChildren; }
    void setMouseChildren(bool v) { content_->mouseChildren = v; }
    const std::optional<rt::Rect>& mask() const { return content_->maskRect; }
    void setMask(std::optional<rt::Rect> r) { content_->maskRect = r; }
    rt::Container* parent() const { return content_->parent(); }
    float mouseX() const;
    float mouseY() const;
    int currentFrame() const { return content_->currentFrame(); }
    int totalFrames() const { return content_->totalFrames(); }
    int numChildren() const { return content_->numChildren(); }
    rt::Point position() const { return {content_->x, content_->y}; }  // a new point
    void setPosition(rt::Point p) { content_->x = p.x; content_->y = p.y; }

    // Frame control.
    void stop() { content_->stop(); }
    void play() { content_->play(); }
    void gotoAndStop(int f) { content_->gotoAndStop(f); }
    void gotoAndStop(const std::string& l) { content_->gotoAndStop(l); }
    void gotoAndPlay(int f) { content_->gotoAndPlay(f); }
    void gotoAndPlay(const std::string& l) { content_->gotoAndPlay(l); }
    void prevFrame() { content_->prevFrame(); }
    void nextFrame() { content_->nextFrame(); }

    // Children of the skin.
    rt::DisplayObjectPtr addChild(rt::DisplayObjectPtr c) { return content_->addChild(std::move(c)); }
    rt::DisplayObjectPtr addChildAt(rt::DisplayObjectPtr c, int i) { return content_->addChildAt(std::move(c), i); }
    rt::DisplayObjectPtr removeChild(rt::DisplayObject* c) { return content_->removeChild(c); }
    rt::DisplayObjectPtr removeChildAt(int i) { return content_->removeChildAt(i); }
    void removeChildren(int begin = 0, int end = -1);  // end -1: to the last
    void setChildIndex(const rt::DisplayObject* c, int i) { content_->setChildIndex(c, i); }
    rt::DisplayObjectPtr getChildAt(int i) const { return content_->getChildAt(i); }
    rt::DisplayObjectPtr getChildByName(const std::string& n) const { return content_->getChildByName(n); }
    int getChildIndex(const rt::DisplayObject* c) const { return content_->getChildIndex(c); }
    // A named child of the skin as a clip (nested clips and instances), or none.
    rt::ClipPtr clipChild(const std::string& n) const;

    bool hitTestObject(const rt::DisplayObject& o) const { return content_->hitTestObject(o); }
    bool hitTestPoint(float sx, float sy, bool shapeFlag = false) const {
        return content_->hitTestPoint(sx, sy, shapeFlag);
    }
    void startDrag(std::optional<rt::Rect> bounds = {});
    void stopDrag();

    // Per-frame update through the Process.
    bool useUpdate() const { return useUpdate_; }
    void setUseUpdate(bool on);

    // The hub.
    void dispatch(const std::string& type, std::any data = {});
    void addListener(const std::string& type, std::function<void(GameEvent&)> handler);
    void removeListener(const std::string& type);

    const std::any& data() const { return data_; }
    virtual void setData(const std::any& d) { data_ = d; }

    // Off the display and into the pool of its class, ready to be taken again.
    virtual void dispose();
    void clearDelay();
    virtual void destory();
    bool destored() const { return destored_; }

protected:
    virtual void created() {}  // after finishCreate: listeners that reach derived overrides
    virtual void update() {}

    // Listener on any display object (the skin, a child, the stage), removed on destory.
    rt::ListenerId listen(const std::shared_ptr<rt::DisplayObject>& target, const std::string& type,
                          std::function<void(rt::Event&)> fn, bool useCapture = false);
    void unlisten(const std::shared_ptr<rt::DisplayObject>& target, rt::ListenerId id);
    void unlistenAll(const rt::DisplayObject* target);
    // Delayed calls, cancelled on destory. setDelay keeps the handle in `delay`.
    rt::TimerHandle setTimeout(double ms, std::function<void()> fn);
    void setDelay(double ms, std::function<void()> fn);
    // Wraps fn so it runs only while the element is alive and not released, keeping it alive meanwhile.
    std::function<void()> guard(std::function<void()> fn);

    rt::ClipPtr content_;
    bool destored_ = false;
    rt::TimerHandle delay;
    std::any data_;

private:
    void unhookAll();
    bool ownSkin_ = false;
    bool useUpdate_ = false;
    std::vector<std::weak_ptr<rt::DisplayObject>> listened_;
    rt::TimerScope timers_;
};

using UIGameBasePtr = std::shared_ptr<UIGameBase>;

}  // namespace gamebase
