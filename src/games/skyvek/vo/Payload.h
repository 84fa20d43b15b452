#pragma once
#include <any>
#include <string>

#include "gamebase/event/GameEvent.h"
#include "runtime/Log.h"

namespace skyvek {

// The typed data of a hub event, or nullptr (logged with the event's type) when it carries
// something else.
template <class T>
const T* payload(const gamebase::GameEvent& e) {
    if (auto* p = std::any_cast<T>(&e.data)) return p;
    rt::Log::print("skyvek: event " + e.type + " carries an unexpected payload");
    return nullptr;
}

}  // namespace skyvek
