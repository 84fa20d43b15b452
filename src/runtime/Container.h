#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// Ordered children; index 0 is drawn first (bottom).
class Container : public DisplayObject {
public:
    Container() : DisplayObject(Kind::Container) {}
    ~Container() override;  // children held elsewhere lose their parent link
    std::string className() const override { return "Container"; }
    bool mouseChildren = true;

    DisplayObjectPtr addChild(DisplayObjectPtr child);             // re-parents; moves to top if already here
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);            // nullptr when not a child
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;  // first child with that name
    int getChildIndex(const DisplayObject* child) const;            // -1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool contains(const DisplayObject* o) const;  // itself or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Depth-first search by name below this container.
    DisplayObjectPtr findByName(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> getChild(const std::string& childName) const {
        return std::dynamic_pointer_cast<T>(getChildByName(childName));
    }

    Rect localBounds() const override;  // union of children bounds
    bool hitLocal(float lx, float ly) const override;
    DisplayObjectPtr hitTarget(float stageX, float stageY) override;
    void notifyStage(bool added) override;

protected:
    explicit Container(Kind kind) : DisplayObject(kind) {}

private:
    std::vector<DisplayObjectPtr> children_;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace rt
