#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"

namespace rt {

class Container;
class Stage;
struct FrameEntry;  // FrameRegistry.h

// Base of the retained display tree. Objects are held by shared_ptr; a parent owns its children,
// the parent link is non-owning and cleared on removal. Rotation is in degrees.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    // What the compositor draws it as, fixed by the class: one switch instead of a cast per node.
    enum class Kind : std::uint8_t { Plain, Container, Clip, Shape, Text, Bitmap };

    DisplayObject();
    ~DisplayObject() override;
    Kind kind() const { return kind_; }
    bool isContainer() const { return kind_ == Kind::Container || kind_ == Kind::Clip; }

    std::string name;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;  // negative mirrors
    float rotation = 0;
    float alpha = 1;
    bool visible = true;
    bool mouseEnabled = true;

    // Class name for dumps and script paths ("Clip", "TextField", or what the owner sets).
    virtual std::string className() const { return "DisplayObject"; }
    std::string typeName;  // optional override of className() in dumps (element class names)

    Container* parent() const { return parent_; }
    Stage* stage() const;  // the stage this object is on, or nullptr
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
    void removeFromParent();

    // Clip-rectangle mask in local coordinates.
    std::optional<Rect> maskRect;

    Matrix localMatrix() const;
    Matrix worldMatrix() const;  // local to the root, the stage's own transform included
    Matrix concatenatedMatrix() const;  // local to stage coordinates (the stage's own transform left out)
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds of the drawn content in local space, and in the space of another object (nullptr = stage).
    virtual Rect localBounds() const { return {}; }
    Rect getBounds(const DisplayObject* space) const;  // the mask, when set, clips them
    Rect maskedLocalBounds() const;
    float width() const;   // bounds in parent space
    float height() const;
    void setWidth(float w);   // scales to reach it
    void setHeight(float h);

    // Point in stage coordinates. With shapeFlag the drawn alpha decides, else the bounds.
    bool hitTestPoint(float stageX, float stageY, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;  // bounding boxes in stage space
    // Local-space test of drawn content, used by the stage's pointer hit test.
    virtual bool hitLocal(float /*lx*/, float /*ly*/) const { return false; }
    // Whether this object can be a pointer target itself. Drawn art (Shape, Bitmap) is not: a press
    // on it goes to the container holding it, so a button stays the target while its frames swap art.
    virtual bool interactive() const { return true; }

    // Capture, target and bubble through the ancestors.
    bool dispatchEvent(Event& e) override;

    // Deepest visible, input-taking object under a stage point (this one or a descendant), honouring
    // mouseEnabled, mouseChildren and masks; nullptr when none.
    virtual std::shared_ptr<DisplayObject> hitTarget(float stageX, float stageY);

    // Internal: maintained by Container.
    void setParentInternal(Container* p) { parent_ = p; }
    virtual void notifyStage(bool added);

protected:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    void onListenerCountChanged(const std::string& type) override;  // ENTER_FRAME registry

private:
    friend class FrameRegistry;
    Kind kind_ = Kind::Plain;
    Container* parent_ = nullptr;
    std::shared_ptr<FrameEntry> frameEntry_;  // set while ENTER_FRAME listeners exist
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
