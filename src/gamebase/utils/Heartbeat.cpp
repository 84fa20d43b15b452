#include "gamebase/utils/Heartbeat.h"

#include <cmath>

namespace gamebase {

Heartbeat::Heartbeat(double second, std::function<void()> handler, bool autoStart, bool stopProcessWhenDestory)
    : second_(second),
      period_(static_cast<int>(std::floor(24.0 * second + 1e-9))),
      handler_(std::move(handler)),
      stopProcessWhenDestory_(stopProcessWhenDestory) {
    auto p = Process::I();
    process_ = p;
    // The Process drops the registration before this object goes, so `this` is never stale there.
    id_ = p->addHandler([this] { tick(); }, this);
    if (autoStart) p->start();
}

Heartbeat::~Heartbeat() { destory(); }

void Heartbeat::destory() {
    if (destoryed_) return;
    destoryed_ = true;
    if (auto p = process_.lock()) {
        p->removeHandler(id_);
        if (stopProcessWhenDestory_) p->stop();
    }
    handler_ = nullptr;
}

void Heartbeat::tick() {
    if (pause || destoryed_) return;
    bool fire = second_ == 0 || (period_ > 0 && count_ % period_ == 0);
    ++count_;
    if (fire && handler_) {
        // A copy: the handler may destroy this heartbeat, and with it handler_.
        auto h = handler_;
        h();
    }
}

}  // namespace gamebase
