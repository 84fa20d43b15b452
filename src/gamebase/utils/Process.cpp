/*
 * Runs the per-frame handlers of a launch from one shared instance kept in slot(). start() hooks
 * tick() to the ENTER_FRAME of a private display object and stop() unhooks it, each announcing the
 * change through GameEventDispatcher; destory() unhooks without announcing. A destroyed instance
 * can't be started again, but I() then makes a new one.
 */
#include "gamebase/utils/Process.h"

#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"

namespace gamebase {

std::shared_ptr<Process>& Process::slot() {
    static auto* p = new std::shared_ptr<Process>();  // outlives static teardown
    return *p;
}
std::shared_ptr<Process> Process::I() {
    if (!slot()) slot() = std::make_shared<Process>();
    return slot();
}
bool Process::exists() { return static_cast<bool>(slot()); }
std::shared_ptr<Process> Process::peek() { return slot(); }

void Process::destory() {
    // The slot is emptied first, so code that runs while the handlers are released no longer finds
    // this instance through peek().
    auto p = std::move(slot());
    slot().reset();
    if (!p) return;
    if (p->running_) {
        p->ticker_->removeEventListener(p->tickListener_);
        p->running_ = false;
    }
    p->destroyed_ = true;
    p->ticker_.reset();
    p->entries_.clear();
}

Process::Process() : ticker_(std::make_shared<rt::DisplayObject>()) {}
Process::~Process() {
    if (ticker_ && tickListener_) ticker_->removeEventListener(tickListener_);
}

void Process::start() {
    if (running_ || destroyed_) return;
    running_ = true;
    // Held weakly because the process owns the ticker, whose listener would otherwise own the
    // process in a cycle.
    std::weak_ptr<Process> w = weak_from_this();
    tickListener_ = ticker_->addEventListener(rt::Event::ENTER_FRAME, [w](rt::Event&) {
        if (auto p = w.lock()) p->tick();
    });
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
}

void Process::stop() {
    if (!running_) return;
    running_ = false;
    if (ticker_) ticker_->removeEventListener(tickListener_);
    tickListener_ = 0;
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
}

Process::HandlerId Process::addHandler(std::function<void()> handler, const void* owner) {
    return entries_.add(Entry{owner, std::move(handler)});
}

void Process::removeHandler(HandlerId id) { entries_.remove(id); }

void Process::removeHandlersOf(const void* owner) {
    entries_.removeIf([&](const Entry& e) { return e.owner == owner; });
}

void Process::tick() {
    if (!running_ || destroyed_) return;
    auto keep = shared_from_this();  // a handler may run the teardown
    entries_.dispatch([this](Entry& e) {
        // Asked again before each handler, since an earlier one in the same tick may have called
        // stop() or destory().
        if (destroyed_ || !running_) return false;
        e.fn();
        return true;
    });
}

}  // namespace gamebase
