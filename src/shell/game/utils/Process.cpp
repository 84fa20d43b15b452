#include "shell/game/utils/Process.h"

#include <algorithm>

#include "runtime/DisplayObject.h"
#include "runtime/Runtime.h"

namespace shell {

Process::~Process() {
    if (ticker_ && tickId_ && rt::Runtime::exists()) ticker_->removeEventListener(tickId_);
}

void Process::start() {
    if (running) return;
    running = true;
    if (!ticker_) {
        ticker_ = std::make_shared<rt::DisplayObject>();
        ticker_->name = "Process";
    }
    tickId_ = ticker_->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { tick(); });
}

void Process::stop() {
    if (!running) return;
    running = false;
    if (ticker_ && tickId_) ticker_->removeEventListener(tickId_);
    tickId_ = 0;
}

void Process::addHandler(const void* key, std::function<void()> fun) {
    handlers_.push_back(std::make_shared<Entry>(Entry{key, std::make_shared<std::function<void()>>(std::move(fun))}));
}

void Process::removeHandler(const void* key) {
    std::erase_if(handlers_, [&](auto& e) {
        if (e->key != key) return false;
        e->live = false;
        return true;
    });
}

bool Process::hasHandler(const void* key) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](auto& e) { return e->key == key; });
}

void Process::tick() {
    auto snapshot = handlers_;  // a handler may remove itself or others
    for (auto& e : snapshot) {
        if (!running) break;
        if (!e->live) continue;
        auto fn = e->fn;
        (*fn)();
    }
}

void Process::destory() {
    stop();
    if (ticker_) ticker_->removeFromParent();
    ticker_.reset();
    release();  // forgets the single instance; `this` is gone after this line
}

}  // namespace shell
