#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/ListenerList.h"

namespace gamebase {

// The one per-frame handler list of a launch. While running, every ENTER_FRAME calls each
// registration once, in order of registration. Handlers added during a tick first run in the next
// tick; a removed handler is never called again, even later in the same tick (rt::ListenerList).
class Process : public std::enable_shared_from_this<Process> {
public:
    using HandlerId = std::uint64_t;

    static std::shared_ptr<Process> I();
    static bool exists();
    static std::shared_ptr<Process> peek();  // the process, or none; never makes one
    static void destory();  // stops it, drops its tick source and the instance

    void start();  // subscribes to frame ticks and sends RESUME_GAME; nothing when running
    void stop();   // unsubscribes and sends PAUSE_GAME; nothing when stopped
    bool running() const { return running_; }

    // The same owner may register several times; removeHandler(owner) removes all of them.
    HandlerId addHandler(std::function<void()> handler, const void* owner = nullptr);
    void removeHandler(HandlerId id);
    void removeHandlersOf(const void* owner);
    size_t handlerCount() const { return entries_.size(); }  // live registrations

    // One frame: called by the frame-tick subscription while running.
    void tick();

    Process();
    ~Process();

private:
    struct Entry {
        const void* owner;
        std::function<void()> fn;
    };
    bool running_ = false;
    bool destroyed_ = false;
    rt::ListenerList<Entry> entries_;
    std::shared_ptr<rt::DisplayObject> ticker_;
    rt::ListenerId tickListener_ = 0;
    static std::shared_ptr<Process>& slot();
};

}  // namespace gamebase
