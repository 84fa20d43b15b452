/*
 * Keeps an ordered list of children, drawn and hit with the last on top, and keeps their parent
 * pointers in step with it. Adding goes through addChildAt and removal through removeChild, which
 * dispatch events in the middle of the change. Listeners may therefore alter the tree, so the code
 * checks the parent again after dispatching. Bounds, name searches and hit tests recurse through
 * the same list, converting coordinates with the child's matrix where needed.
 */
#include "runtime/Container.h"

#include <algorithm>

#include "runtime/Log.h"
#include "runtime/Stage.h"

namespace rt {

namespace {
// Climbs the parent links from `o`, so a null `o` gives false and an object counts as its own
// ancestor.
bool isAncestorOrSelf(const DisplayObject* a, const DisplayObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}
}  // namespace

// Children may be held elsewhere and outlive the container, so their parent pointers are cleared
// here, without events.
Container::~Container() {
    for (auto& c : children_) c->setParentInternal(nullptr);
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) return nullptr;
    // A cycle would make every walk up the parent links endless.
    if (isAncestorOrSelf(child.get(), this)) {
        Log::print("display: cannot add '" + child->name + "' inside itself");
        return nullptr;
    }
    if (child->parent() == this) {
        // Already here: only the depth changes.
        setChildIndex(child.get(), index);
        return child;
    }
    if (child->parent()) child->parent()->removeChild(child.get());
    // Clamped only now, because REMOVED listeners of the old parent may have changed this list.
    // With 3 children, index 9 becomes 3.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->setParentInternal(this);
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (child->parent() == this)
        if (Stage* st = stage()) {
            child->notifyStage(true);
            if (child->parent() == this) st->attached(*child);
        }
    return child;
}

DisplayObjectPtr Container::removeChild(DisplayObject* child) {
    if (!child || child->parent() != this) return nullptr;
    // Holds a reference so the child survives leaving the list and can be returned.
    DisplayObjectPtr keep = child->self();
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    // Sent while the child is still linked, before the erase below.
    if (child->parent() == this && stage()) child->notifyStage(false);
    // A listener may have moved it already.
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) {
        children_.erase(it);
        child->setParentInternal(nullptr);
    }
    return keep;
}

DisplayObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[index].get());
}

void Container::removeChildren() {
    while (!children_.empty()) {
        DisplayObject* top = children_.back().get();
        removeChild(top);
        // A REMOVED listener that put it straight back would loop forever: drop it regardless.
        if (!children_.empty() && children_.back().get() == top) {
            top->setParentInternal(nullptr);
            children_.pop_back();
        }
    }
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

DisplayObjectPtr Container::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    // The index is the final position, counted with the child taken out: in A B C D, moving A to 2
    // gives B C A D.
    index = std::clamp(index, 0, numChildren() - 1);
    DisplayObjectPtr c = children_[cur];
    children_.erase(children_.begin() + cur);
    children_.insert(children_.begin() + index, std::move(c));
}

void Container::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i < 0 || j < 0) return;
    std::swap(children_[i], children_[j]);
}

bool Container::contains(const DisplayObject* o) const { return isAncestorOrSelf(this, o); }

// Depth first: a match deep inside the first child wins over a direct child further on.
DisplayObjectPtr Container::findByName(const std::string& n) const {
    for (auto& c : children_) {
        if (c->name == n) return c;
        if (auto* sub = dynamic_cast<const Container*>(c.get()))
            if (auto r = sub->findByName(n)) return r;
    }
    return nullptr;
}

// Union of the children's masked bounds in this container's coordinates; invisible children count
// too. Boxes (0,0,10,10) and (20,5,10,10) give (0,0,30,15).
Rect Container::localBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (auto& c : children_) {
        Rect lb = c->maskedLocalBounds();
        // Skipped so that an empty child does not stretch the union to its position.
        if (lb.empty()) continue;
        Rect r = c->localMatrix().transformRect(lb);
        if (!any) {
            x0 = r.x; y0 = r.y; x1 = r.right(); y1 = r.bottom();
            any = true;
        } else {
            x0 = std::min(x0, r.x); y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.right()); y1 = std::max(y1, r.bottom());
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Container::hitLocal(float lx, float ly) const {
    for (auto& c : children_) {
        if (!c->visible) continue;
        // Into the child's own space, where its mask is also defined: for a child merely moved to
        // (50,20), point (60,25) becomes (10,5).
        Point p = c->localMatrix().inverted().apply({lx, ly});
        if (c->maskRect && !c->maskRect->contains(p.x, p.y)) continue;
        if (c->hitLocal(p.x, p.y)) return true;
    }
    return false;
}

DisplayObjectPtr Container::hitTarget(float stageX, float stageY) {
    if (!visible) return nullptr;
    if (maskRect) {
        Point l = globalToLocal({stageX, stageY});
        if (!maskRect->contains(l.x, l.y)) return nullptr;
    }
    // Topmost first. A hit on drawn art (not a target itself) makes this container the target;
    // with mouseChildren off this container takes every hit below it. A container that does not
    // take input lets such hits fall through to what lies under it.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObjectPtr child = *it;  // a copy: the list may not change here, but stay safe
        DisplayObjectPtr r = child->hitTarget(stageX, stageY);
        if (!r) continue;
        bool art = r == child && !child->interactive();
        if (art || !mouseChildren) {
            if (mouseEnabled) return weak_from_this().lock();
            continue;
        }
        // An interactive child or a target found deeper passes up unchanged, even when this
        // container has mouseEnabled off.
        return r;
    }
    return nullptr;
}

void Container::notifyStage(bool added) {
    DisplayObject::notifyStage(added);
    // Listeners may change the list during the walk; the copy keeps iteration valid and the
    // children alive, and the parent check skips those that have left.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent() == this) c->notifyStage(added);
}

}  // namespace rt
