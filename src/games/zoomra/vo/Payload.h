#pragma once
#include <any>
#include <string>

#include "gamebase/event/GameEvent.h"
#include "runtime/Log.h"

namespace zoomra {

// The typed payload of a hub event, or nullptr (logged) when the event carries something else.
template <class T>
const T* payload(const gamebase::GameEvent& e, const char* what) {
    const T* p = std::any_cast<T>(&e.data);
    if (!p) rt::Log::print(std::string("zoomra: ") + e.type + " carries no " + what);
    return p;
}

}  // namespace zoomra
