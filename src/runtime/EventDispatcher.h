#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/ListenerList.h"

namespace rt {

using ListenerId = std::uint64_t;  // 0 is never a valid id
using Listener = std::function<void(Event&)>;

// Listeners with priorities (higher first, equal ones in order of adding), capture flag, and
// removal by the id that adding returned or by owner tag. Adding or removing during a dispatch
// is safe: a removed listener is never called again; one added during a dispatch waits for the next
// (the rules of ListenerList, which holds them).
class EventDispatcher {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false, int priority = 0,
                                const void* owner = nullptr);
    void removeEventListener(ListenerId id);
    void removeEventListenersOf(const void* owner);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Plain dispatchers deliver to themselves; display objects run capture, target and bubble
    // phases through their ancestors. Returns false when the default was prevented.
    virtual bool dispatchEvent(Event& e);

    // Called by the dispatch machinery for one node and phase.
    void deliver(Event& e, bool capturePhase);

protected:
    virtual void onListenerCountChanged(const std::string& /*type*/) {}

private:
    struct Entry {
        std::string type;
        Listener fn;
        bool useCapture;
        const void* owner;
    };
    ListenerList<Entry> entries_;
};

// RAII: removes its listener when it goes. Movable, not copyable.
class ScopedListener {
public:
    ScopedListener() = default;
    ScopedListener(std::weak_ptr<EventDispatcher> d, ListenerId id) : d_(std::move(d)), id_(id) {}
    ScopedListener(ScopedListener&& o) noexcept { *this = std::move(o); }
    ScopedListener& operator=(ScopedListener&& o) noexcept;
    ~ScopedListener() { reset(); }
    void reset();
    explicit operator bool() const { return id_ != 0; }

private:
    std::weak_ptr<EventDispatcher> d_;
    ListenerId id_ = 0;
};

}  // namespace rt
