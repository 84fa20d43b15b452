/*
 * Runs one callback per owner on each stage frame through a single ENTER_FRAME listener, which
 * add() hooks up on demand and remove() drops with the last owner.
 */
#include "spread/display/SpreadProcess.h"

#include <algorithm>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace spread {

SpreadProcess::~SpreadProcess() {
    if (tick_ && rt::Runtime::exists()) rt::Runtime::current().stage().removeEventListener(tick_);
}

void SpreadProcess::add(const void* owner, std::function<void()> fn) {
    handlers_[owner] = {++seq_, std::move(fn)};
    if (!tick_ && rt::Runtime::exists())
        tick_ = rt::Runtime::current().stage().addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { run(); });
}

void SpreadProcess::remove(const void* owner) {
    handlers_.erase(owner);
    if (handlers_.empty() && tick_ && rt::Runtime::exists()) {
        rt::Runtime::current().stage().removeEventListener(tick_);
        tick_ = 0;
    }
}

void SpreadProcess::run() {
    std::vector<std::pair<unsigned long, const void*>> order;
    for (auto& [owner, h] : handlers_) order.push_back({h.first, owner});
    std::sort(order.begin(), order.end());
    for (auto& [seq, owner] : order) {
        auto it = handlers_.find(owner);  // a handler may remove others
        // Skips an owner removed earlier in this pass, and one added again, whose new number makes
        // it wait for the next frame.
        if (it == handlers_.end() || it->second.first != seq) continue;
        // Copied, as fn may remove its own entry and destroy the stored function while it runs.
        auto fn = it->second.second;
        fn();
    }
}

}  // namespace spread
