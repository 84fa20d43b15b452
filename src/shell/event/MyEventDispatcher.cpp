#include "shell/event/MyEventDispatcher.h"

#include <algorithm>

namespace shell {

MyEventDispatcher::Id MyEventDispatcher::addEventListener(const std::string& type, Handler fn, bool, int priority,
                                                          bool, const void* owner) {
    auto e = std::make_shared<Entry>(Entry{next_++, type, std::make_shared<Handler>(std::move(fn)), priority, owner});
    // Keep the list sorted: higher priority first, later subscriptions after earlier ones.
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](auto& x) { return x->priority < priority; });
    entries_.insert(pos, e);
    return e->id;
}

void MyEventDispatcher::removeEventListener(Id id) {
    std::erase_if(entries_, [&](auto& e) {
        if (e->id != id) return false;
        e->live = false;
        return true;
    });
}

void MyEventDispatcher::removeEventListener(const std::string& type, const void* owner) {
    std::erase_if(entries_, [&](auto& e) {
        if (e->owner != owner || e->type != type) return false;
        e->live = false;
        return true;
    });
}

void MyEventDispatcher::removeListenersOf(const void* owner) {
    if (!owner) return;
    std::erase_if(entries_, [&](auto& e) {
        if (e->owner != owner) return false;
        e->live = false;
        return true;
    });
}

bool MyEventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->type == type; });
}

void MyEventDispatcher::dispatchEvent(MyEvent& ev) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : entries_)
        if (e->type == ev.type) snapshot.push_back(e);
    for (auto& e : snapshot) {
        if (!e->live) continue;
        auto fn = e->fn;  // the handler may unsubscribe itself
        (*fn)(ev);
    }
}

void MyEventDispatcher::dispatchEvent(const std::string& type, std::any data) {
    MyEvent e(type, std::move(data));
    dispatchEvent(e);
}

void MyEventDispatcher::forget(const void* owner) {
    if (exists()) I().removeListenersOf(owner);
}

}  // namespace shell
