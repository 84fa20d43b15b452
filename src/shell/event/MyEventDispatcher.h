#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ListenerList.h"
#include "shell/event/MyEvent.h"
#include "core/Single.h"

namespace shell {

// The shell bus. Handlers of one type run in descending priority, equal priorities in order of
// subscription; sending is synchronous. Subscribing or unsubscribing during a send is safe: a
// removed handler is never called again, one added waits for the next send (rt::ListenerList).
class MyEventDispatcher : public core::Single<MyEventDispatcher> {
public:
    using Handler = std::function<void(MyEvent&)>;
    using Id = std::uint64_t;  // 0 is never a valid id

    // `owner` tags the subscription so an element can drop all of its own at once.
    Id addEventListener(const std::string& type, Handler fn, bool useCapture = false, int priority = 0,
                        bool useWeakReference = false, const void* owner = nullptr);
    void removeEventListener(Id id);
    void removeEventListener(const std::string& type, const void* owner);  // all of owner's on type
    void removeListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;
    void dispatchEvent(MyEvent& e);
    void dispatchEvent(const std::string& type, std::any data = {});

    // For destructors: unsubscribes without creating the bus when it is already gone.
    static void forget(const void* owner);

private:
    struct Entry {
        std::string type;
        Handler fn;
        const void* owner;
    };
    rt::ListenerList<Entry> entries_;
};

}  // namespace shell
