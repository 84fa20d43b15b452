#pragma once
#include <functional>
#include <map>

#include "core/Single.h"
#include "runtime/EventDispatcher.h"

namespace spread {

// The module's own frame process: handlers called once per frame, in the order they were added,
// driven by the display root's frame tick while any is registered.
class SpreadProcess : public core::Single<SpreadProcess> {
public:
    ~SpreadProcess();
    void add(const void* owner, std::function<void()> fn);
    void remove(const void* owner);
    bool has(const void* owner) const { return handlers_.count(owner) > 0; }

private:
    std::map<const void*, std::pair<unsigned long, std::function<void()>>> handlers_;
    unsigned long seq_ = 0;
    rt::ListenerId tick_ = 0;
    void run();
};

}  // namespace spread
