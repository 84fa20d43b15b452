#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/ListenerList.h"

namespace rt {

class DisplayObject;
class FrameRegistry;

// One registration of an object that listens for ENTER_FRAME. The object calls leave() when it goes
// or stops listening (clearing `object` has the same effect on a pass), so a broadcast in progress
// skips it. Dropping the entry leaves too.
struct FrameEntry {
    DisplayObject* object = nullptr;

    FrameEntry() = default;
    FrameEntry(const FrameEntry&) = delete;
    FrameEntry& operator=(const FrameEntry&) = delete;
    ~FrameEntry() { leave(); }
    void leave();

private:
    friend class FrameRegistry;
    FrameRegistry* registry_ = nullptr;  // none before a registry takes it, and after it leaves
    std::weak_ptr<void> registryAlive_;  // objects may outlive the registry
    std::uint64_t id_ = 0;
};

// The frame tick's ENTER_FRAME pass: every listening object (on the stage or not) in order of registering.
class FrameRegistry {
public:
    FrameRegistry();
    ~FrameRegistry();
    FrameRegistry(const FrameRegistry&) = delete;
    FrameRegistry& operator=(const FrameRegistry&) = delete;

    // The registry display objects join when they gain an ENTER_FRAME listener (the runtime's).
    static FrameRegistry* current();
    void makeCurrent();  // a new instance is current only when there was none

    std::shared_ptr<FrameEntry> add(DisplayObject* o);
    // Registers with the current registry, or, before there is one, with the first that becomes current.
    static std::shared_ptr<FrameEntry> enlist(DisplayObject* o);
    void enterFrame();               // objects registering during the broadcast wait for the next one
    int listenerCount() const;

private:
    friend struct FrameEntry;
    void join(FrameEntry& e);
    ListenerList<FrameEntry*> entries_;  // an entry leaves the list before it goes
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rt
