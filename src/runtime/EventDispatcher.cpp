/*
 * Keeps typed listeners in one list and calls those that match an event's type and phase. Each
 * change to the list is followed by onListenerCountChanged(), through which a subclass can react
 * to a type gaining or losing listeners. ScopedListener ties one registration to a C++ lifetime
 * and holds its dispatcher weakly, so either may go first.
 */
#include "runtime/EventDispatcher.h"

#include <exception>
#include <set>

#include "runtime/Log.h"

namespace rt {

EventDispatcher::EventDispatcher() = default;

// A dispatch running when this goes stops by itself (ListenerList), the running listener last.
EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture, int priority,
                                             const void* owner) {
    // An empty function would throw when called, so it is refused with the id that is never valid.
    if (!fn) return 0;
    ListenerId id = entries_.add(Entry{type, std::move(fn), useCapture, owner}, priority);
    onListenerCountChanged(type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    const Entry* e = entries_.find(id);
    if (!e) return;
    // Copied because the entry, and its string with it, goes away in remove() while the hook still
    // needs the type.
    std::string type = e->type;
    entries_.remove(id);
    onListenerCountChanged(type);
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    // Null is the tag of listeners added without an owner; matching it would remove all of those.
    if (!owner) return;
    // Collected first, so the hook runs once per type and only after the removal is complete.
    std::set<std::string> types;
    entries_.removeIf([&](const Entry& e) {
        if (e.owner != owner) return false;
        types.insert(e.type);
        return true;
    });
    for (auto& t : types) onListenerCountChanged(t);
}

void EventDispatcher::removeAllEventListeners() {
    std::set<std::string> types;
    entries_.removeIf([&](const Entry& e) {
        types.insert(e.type);
        return true;
    });
    for (auto& t : types) onListenerCountChanged(t);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return entries_.anyOf([&](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::dispatchEvent(Event& e) {
    e.target = this;
    e.eventPhase = EventPhase::AtTarget;
    deliver(e, false);
    e.eventPhase = EventPhase::None;
    e.currentTarget = nullptr;
    return !e.isDefaultPrevented();
}

void EventDispatcher::deliver(Event& e, bool capturePhase) {
    if (entries_.empty() || e.isImmediatePropagationStopped()) return;
    // Touches only the event after a call: the listener may have released this dispatcher.
    entries_.dispatch([&](Entry& en) {
        // Returning true moves on to the next entry; false ends the walk.
        if (en.useCapture != capturePhase || en.type != e.type) return true;
        e.currentTarget = this;
        // A listener that throws is logged and the ones after it still run.
        try {
            en.fn(e);
        } catch (const std::exception& ex) {
            Log::print(std::string("listener of '") + e.type + "' failed: " + ex.what());
        } catch (...) {
            Log::print("listener of '" + e.type + "' failed");
        }
        return !e.isImmediatePropagationStopped();
    });
}

ScopedListener& ScopedListener::operator=(ScopedListener&& o) noexcept {
    if (this != &o) {
        // Lets go of the listener held so far; overwriting the id would leave it registered with
        // no way to remove it here.
        reset();
        d_ = std::move(o.d_);
        id_ = o.id_;
        o.id_ = 0;
        o.d_.reset();
    }
    return *this;
}

void ScopedListener::reset() {
    if (id_ != 0) {
        // If the dispatcher is already gone, its listeners went with it and nothing is left to
        // remove.
        if (auto d = d_.lock()) d->removeEventListener(id_);
    }
    id_ = 0;
    d_.reset();
}

}  // namespace rt
