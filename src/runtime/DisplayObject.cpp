/*
 * Places display objects in the tree's coordinate spaces, hit-tests them and sends events along
 * their ancestors. Matrices are rebuilt from position, scale and rotation on each call, so no
 * cached transform needs refreshing after a field changes. Bounds, hit tests and pointer
 * coordinates rest on concatenatedMatrix(), which ends at stage coordinates. Dispatch walks the
 * parent links, and ENTER_FRAME listeners additionally tie an object to FrameRegistry.
 */
#include "runtime/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/Container.h"
#include "runtime/FrameRegistry.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

namespace rt {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The registry was handed a raw pointer to this object, so the entry has to leave before the
    // object is gone.
    if (frameEntry_) frameEntry_->leave();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The topmost ancestor need not be a Stage: a detached subtree ends at some other object and
    // the cast gives nullptr.
    return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Scales first, then rotates, then moves by x and y. With rotation 90 and scaleX 2 the x axis
// becomes about (0, 2).
Matrix DisplayObject::localMatrix() const {
    float rad = rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = 1, sn = 0;
    if (rotation != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Matrix DisplayObject::worldMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    if (dynamic_cast<const Stage*>(this)) return {};
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p && !dynamic_cast<const Stage*>(p); p = p->parent_)
        m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::maskedLocalBounds() const {
    Rect lb = localBounds();
    if (!maskRect) return lb;
    const Rect& m = *maskRect;
    float l = std::max(lb.x, m.x), t = std::max(lb.y, m.y);
    float r = std::min(lb.right(), m.right()), b = std::min(lb.bottom(), m.bottom());
    // Separate or merely touching areas give an empty rectangle, not a negative size. Bounds from
    // 0 to 100 under a mask from 80 to 130 leave 80 to 100, a width of 20.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect lb = maskedLocalBounds();
    Matrix m = concatenatedMatrix();
    // Goes up to stage coordinates, then down through the inverse of the other object's matrix, so
    // neither has to be an ancestor of the other.
    if (space) m = space->concatenatedMatrix().inverted() * m;
    return m.transformRect(lb);
}

float DisplayObject::width() const { return localMatrix().transformRect(maskedLocalBounds()).width; }
float DisplayObject::height() const { return localMatrix().transformRect(maskedLocalBounds()).height; }

void DisplayObject::setWidth(float w) {
    float cur = width();
    // Rescales by ratio: a width of 50 at scaleX 0.5 asked to be 100 gives scaleX 1. An object
    // without width keeps its scale, since the ratio would divide by zero.
    if (cur > 0) scaleX *= w / cur;
}

void DisplayObject::setHeight(float h) {
    float cur = height();
    if (cur > 0) scaleY *= h / cur;
}

namespace {
// Drawn content under a stage point, whatever the input flags say.
bool contentHit(const DisplayObject& o, float sx, float sy) {
    if (!o.visible) return false;
    Point l = o.globalToLocal({sx, sy});
    if (o.maskRect && !o.maskRect->contains(l.x, l.y)) return false;
    return o.hitLocal(l.x, l.y);
}
}  // namespace

bool DisplayObject::hitTestPoint(float stageX, float stageY, bool shapeFlag) const {
    if (shapeFlag) return contentHit(*this, stageX, stageY);
    // The box test does not look at visible, unlike the shape test.
    return getBounds(nullptr).contains(stageX, stageY);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    Rect a = getBounds(nullptr), b = other.getBounds(nullptr);
    // Strict comparisons: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not hit.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::shared_ptr<DisplayObject> DisplayObject::hitTarget(float stageX, float stageY) {
    if (!mouseEnabled || !contentHit(*this, stageX, stageY)) return nullptr;
    // Gives nullptr too for an object that no shared_ptr holds, where shared_from_this() would
    // throw.
    return weak_from_this().lock();
}

bool DisplayObject::dispatchEvent(Event& e) {
    // The path is fixed before any listener runs; listeners that re-parent objects change the next
    // dispatch, not this one. Held strongly so a listener releasing an ancestor cannot free it mid-way.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> hold;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        path.push_back(p);
        if (auto s = p->weak_from_this().lock()) hold.push_back(std::move(s));
    }
    if (auto s = weak_from_this().lock()) hold.push_back(std::move(s));

    auto* pe = dynamic_cast<PointerEvent*>(&e);
    auto at = [&](DisplayObject* node, EventPhase phase, bool capture) {
        e.eventPhase = phase;
        if (pe) {
            // Recomputed for each node, so a listener reads the pointer position in the space of
            // its currentTarget.
            Point l = node->globalToLocal({pe->stageX, pe->stageY});
            pe->localX = l.x;
            pe->localY = l.y;
        }
        node->deliver(e, capture);
    };

    e.target = this;
    // The path was collected from the parent upwards, so the reverse walk starts at the root.
    for (auto it = path.rbegin(); it != path.rend() && !e.isPropagationStopped(); ++it)
        at(*it, EventPhase::Capturing, true);
    // Capture listeners on the target itself are not run here, as it gets only the non-capture
    // delivery.
    if (!e.isPropagationStopped()) at(this, EventPhase::AtTarget, false);
    if (e.bubbles)
        for (auto* node : path) {
            if (e.isPropagationStopped()) break;
            at(node, EventPhase::Bubbling, false);
        }
    e.eventPhase = EventPhase::None;
    e.currentTarget = nullptr;
    return !e.isDefaultPrevented();
}

// Delivers to this object alone, bypassing dispatchEvent(), so its ancestors get neither a capture
// nor a bubble pass.
void DisplayObject::notifyStage(bool added) {
    Event e(added ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    e.target = this;
    e.eventPhase = EventPhase::AtTarget;
    deliver(e, false);
    e.currentTarget = nullptr;
}

void DisplayObject::onListenerCountChanged(const std::string& type) {
    if (type != Event::ENTER_FRAME) return;
    bool listening = hasEventListener(type);
    // Runs after the listener list has changed: the first ENTER_FRAME listener enlists the object,
    // further ones change nothing, and removing the last one leaves.
    if (listening && !frameEntry_) {
        frameEntry_ = FrameRegistry::enlist(this);
    } else if (!listening && frameEntry_) {
        frameEntry_->leave();
        frameEntry_.reset();
    }
}

}  // namespace rt
