#include "shell/game/utils/Process.h"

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

void Process::addHandler(const void* key, std::function<void()> fun) { handlers_.add(Entry{key, std::move(fun)}); }

void Process::removeHandler(const void* key) {
    handlers_.removeIf([&](const Entry& e) { return e.key == key; });
}

bool Process::hasHandler(const void* key) const {
    return handlers_.anyOf([&](const Entry& e) { return e.key == key; });
}

void Process::tick() {
    // A handler may remove itself or others, stop the process or destroy it (the list then ends
    // the pass by itself).
    handlers_.dispatch([this](Entry& e) {
        if (!running) return false;
        e.fn();
        return true;
    });
}

void Process::destory() {
    stop();
    if (ticker_) ticker_->removeFromParent();
    ticker_.reset();
    release();  // forgets the single instance; `this` is gone after this line
}

}  // namespace shell
