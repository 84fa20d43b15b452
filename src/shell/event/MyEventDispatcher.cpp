/*
 * Keeps the subscriptions of all types in one list and filters them by type when sending. An id
 * removes one subscription, an owner removes a group, and both kinds of dispatchEvent() end in the
 * same pass over the list.
 */
#include "shell/event/MyEventDispatcher.h"

namespace shell {

// The two unnamed flags, useCapture and useWeakReference, have no effect here.
MyEventDispatcher::Id MyEventDispatcher::addEventListener(const std::string& type, Handler fn, bool, int priority,
                                                          bool, const void* owner) {
    return entries_.add(Entry{type, std::move(fn), owner}, priority);
}

void MyEventDispatcher::removeEventListener(Id id) { entries_.remove(id); }

// A null owner matches the subscriptions made without one.
void MyEventDispatcher::removeEventListener(const std::string& type, const void* owner) {
    entries_.removeIf([&](const Entry& e) { return e.owner == owner && e.type == type; });
}

void MyEventDispatcher::removeListenersOf(const void* owner) {
    // Without this test a null owner would drop every ownerless subscription.
    if (!owner) return;
    entries_.removeIf([&](const Entry& e) { return e.owner == owner; });
}

bool MyEventDispatcher::hasEventListener(const std::string& type) const {
    return entries_.anyOf([&](const Entry& e) { return e.type == type; });
}

void MyEventDispatcher::dispatchEvent(MyEvent& ev) {
    entries_.dispatch([&](Entry& e) {
        if (e.type == ev.type) e.fn(ev);
    });
}

void MyEventDispatcher::dispatchEvent(const std::string& type, std::any data) {
    MyEvent e(type, std::move(data));
    dispatchEvent(e);
}

void MyEventDispatcher::forget(const void* owner) {
    if (exists()) I().removeListenersOf(owner);
}

}  // namespace shell
