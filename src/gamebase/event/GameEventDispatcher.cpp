/*
 * Keeps one shared hub in a static slot and passes events to the listeners registered on it.
 * Subscribers reach it through I(), which makes the hub on demand, while send and peek use only a
 * hub that is already there. destory empties the slot first and then marks the old hub as dropped,
 * so a dispatch still running on it stops and late subscriptions to it are refused.
 */
#include "gamebase/event/GameEventDispatcher.h"

namespace gamebase {

std::shared_ptr<GameEventDispatcher>& GameEventDispatcher::slot() {
    static auto* h = new std::shared_ptr<GameEventDispatcher>();  // outlives static teardown
    return *h;
}
std::shared_ptr<GameEventDispatcher> GameEventDispatcher::I() {
    if (!slot()) slot() = std::make_shared<GameEventDispatcher>();
    return slot();
}
bool GameEventDispatcher::exists() { return static_cast<bool>(slot()); }
std::shared_ptr<GameEventDispatcher> GameEventDispatcher::peek() { return slot(); }

void GameEventDispatcher::destory() {
    auto h = std::move(slot());
    slot().reset();
    if (!h) return;
    // A dispatch further up the stack may still hold this hub; the flag ends its loop before the
    // next listener.
    h->dropped_ = true;
    h->entries_.clear();
}

void GameEventDispatcher::send(const std::string& type, std::any data) {
    auto h = slot();
    if (!h) return;  // nobody listens; a dropped hub is not made again by senders
    GameEvent e(type, std::move(data));
    h->dispatchEvent(e);
}

GameEventDispatcher::ListenerId GameEventDispatcher::addListener(const std::string& type, Handler h,
                                                                 const void* owner) {
    if (dropped_) return 0;
    return entries_.add(Entry{type, owner, std::move(h)});
}

void GameEventDispatcher::removeListener(ListenerId id) { entries_.remove(id); }

void GameEventDispatcher::removeListener(const std::string& type, const void* owner) {
    entries_.removeIf([&](const Entry& e) { return e.type == type && e.owner == owner; });
}

void GameEventDispatcher::removeListenersOf(const void* owner) {
    entries_.removeIf([&](const Entry& e) { return e.owner == owner; });
}

bool GameEventDispatcher::hasListener(const std::string& type) const {
    return entries_.anyOf([&](const Entry& e) { return e.type == type; });
}

void GameEventDispatcher::dispatchEvent(GameEvent& e) {
    // A listener may call destory, which gives up the slot's reference; this one keeps entries_
    // alive until the loop returns.
    auto keep = shared_from_this();
    entries_.dispatch([&](Entry& en) {
        if (dropped_) return false;
        if (en.type != e.type) return true;
        en.fn(e);
        return !e.isImmediatePropagationStopped();
    });
}

}  // namespace gamebase
