#include "runtime/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <set>

#include "runtime/Log.h"

namespace rt {

namespace {
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
    *alive_ = false;
    for (auto& e : entries_) e.cell->removed = true;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture, int priority,
                                             const void* owner) {
    if (!fn) return 0;
    ListenerId id = nextListenerId();
    auto cell = std::make_shared<Cell>();
    cell->fn = std::move(fn);
    // After every entry of equal or higher priority: equal priorities keep the order of adding.
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.priority < priority; });
    entries_.insert(pos, Entry{id, type, std::move(cell), useCapture, priority, owner});
    onListenerCountChanged(type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    if (id == 0) return;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    std::string type = it->type;
    it->cell->removed = true;
    // The listener's captures die after the list is consistent: their destructors may add listeners.
    std::shared_ptr<Cell> dead = std::move(it->cell);
    entries_.erase(it);
    onListenerCountChanged(type);
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    if (!owner) return;
    std::set<std::string> types;
    std::vector<std::shared_ptr<Cell>> dead;
    for (auto& e : entries_)
        if (e.owner == owner) {
            e.cell->removed = true;
            types.insert(e.type);
            dead.push_back(e.cell);
        }
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
    for (auto& t : types) onListenerCountChanged(t);
}

void EventDispatcher::removeAllEventListeners() {
    std::set<std::string> types;
    std::vector<std::shared_ptr<Cell>> dead;
    for (auto& e : entries_) {
        e.cell->removed = true;
        types.insert(e.type);
        dead.push_back(e.cell);
    }
    entries_.clear();
    for (auto& t : types) onListenerCountChanged(t);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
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
    // Snapshot: listeners added now wait for the next dispatch; removed ones are skipped by their mark.
    std::vector<std::shared_ptr<Cell>> snapshot;
    for (auto& en : entries_)
        if (en.useCapture == capturePhase && en.type == e.type) snapshot.push_back(en.cell);
    if (snapshot.empty()) return;
    std::shared_ptr<bool> alive = alive_;
    for (auto& cell : snapshot) {
        if (cell->removed) continue;
        e.currentTarget = this;
        try {
            cell->fn(e);
        } catch (const std::exception& ex) {
            Log::print(std::string("listener of '") + e.type + "' failed: " + ex.what());
        } catch (...) {
            Log::print("listener of '" + e.type + "' failed");
        }
        if (!*alive || e.isImmediatePropagationStopped()) return;
    }
}

ScopedListener& ScopedListener::operator=(ScopedListener&& o) noexcept {
    if (this != &o) {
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
        if (auto d = d_.lock()) d->removeEventListener(id_);
    }
    id_ = 0;
    d_.reset();
}

}  // namespace rt
