#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "core/Single.h"
#include "runtime/ListenerList.h"

namespace rt { class DisplayObject; }

namespace shell {

// The shell's frame process: calls every registered handler once per frame, in the order added. A
// handler added during a frame first runs in the next; a removed one is never called again.
// A private, never-shown display object's frame tick drives it, so ticks come whether or not
// anything is on screen.
class Process : public core::Single<Process> {
public:
    ~Process();
    bool running = false;

    void start();
    void stop();
    // `key` identifies the handler: adding one key twice runs it twice, removing it drops both.
    void addHandler(const void* key, std::function<void()> fun);
    void removeHandler(const void* key);
    bool hasHandler(const void* key) const;
    void destory();

private:
    void tick();
    struct Entry {
        const void* key;
        std::function<void()> fn;
    };
    rt::ListenerList<Entry> handlers_;
    std::shared_ptr<rt::DisplayObject> ticker_;
    rt::ListenerId tickId_ = 0;
};

}  // namespace shell
