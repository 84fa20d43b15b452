#pragma once
#include <functional>
#include <memory>

#include "gamebase/utils/Process.h"

namespace gamebase {

// A timer in whole frames of the Process: with period p seconds the handler runs on every n-th
// unpaused tick, n = floor(24 * p); p = 0 runs it every tick, 0 < p < 1/24 never. Released by
// destory() or its destructor; the handler may release its own heartbeat.
class Heartbeat {
public:
    explicit Heartbeat(double second, std::function<void()> handler = {}, bool autoStart = true,
                       bool stopProcessWhenDestory = false);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    bool pause = false;
    void destory();
    bool destoryed() const { return destoryed_; }
    int count() const { return count_; }

private:
    void tick();
    double second_;
    int period_;
    std::function<void()> handler_;
    int count_ = 1;
    bool stopProcessWhenDestory_;
    bool destoryed_ = false;
    std::weak_ptr<Process> process_;
    Process::HandlerId id_ = 0;
};

}  // namespace gamebase
