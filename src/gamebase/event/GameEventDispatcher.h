#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/event/GameEvent.h"
#include "runtime/ListenerList.h"

namespace gamebase {

// The hub of one launch. Delivery is synchronous and in order of subscription; a listener removed
// during a dispatch is never called again, one added waits for the next (rt::ListenerList), and when
// the hub is dropped during a dispatch (the teardown) no further listener runs.
class GameEventDispatcher : public std::enable_shared_from_this<GameEventDispatcher> {
public:
    using Handler = std::function<void(GameEvent&)>;
    using ListenerId = std::uint64_t;

    static std::shared_ptr<GameEventDispatcher> I();
    static bool exists();
    static std::shared_ptr<GameEventDispatcher> peek();  // the hub, or none; never makes one
    static void destory();
    // Dispatches on the current hub; without a hub there is no listener and nothing happens.
    static void send(const std::string& type, std::any data = {});

    ListenerId addListener(const std::string& type, Handler h, const void* owner = nullptr);
    void removeListener(ListenerId id);
    void removeListener(const std::string& type, const void* owner);
    void removeListenersOf(const void* owner);
    bool hasListener(const std::string& type) const;
    void dispatchEvent(GameEvent& e);

private:
    struct Entry {
        std::string type;
        const void* owner;
        Handler fn;
    };
    rt::ListenerList<Entry> entries_;
    bool dropped_ = false;
    static std::shared_ptr<GameEventDispatcher>& slot();
};

}  // namespace gamebase
