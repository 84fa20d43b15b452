#pragma once
#include <memory>
#include <vector>

namespace rt {

class DisplayObject;
class Stage;

// One registration of an object that listens for ENTER_FRAME. The object clears `object` when it
// goes or stops listening, so a broadcast in progress skips it.
struct FrameEntry {
    DisplayObject* object = nullptr;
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
    std::vector<std::shared_ptr<FrameEntry>> entries_;
};

}  // namespace rt
