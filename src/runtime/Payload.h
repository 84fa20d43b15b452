#pragma once
#include <any>
#include <string>

#include "runtime/Log.h"

namespace rt {

// The typed payload of one message. A message struct T derives from Payload<T> and names itself
// (`T::NAME`) and the event it rides on (`T::EVENT`). The sender puts `T{...}.wrap()` into the
// event's `std::any`; the receiver calls `T::read(data)`, which gives the struct or nullptr. A
// payload of another type is logged with both names and never throws, so a mismatched sender
// costs one log line, not the app.
template <class T>
struct Payload {
    std::any wrap() const { return std::any(static_cast<const T&>(*this)); }

    static const T* read(const std::any& data) {
        if (const T* p = std::any_cast<T>(&data)) return p;
        Log::print(std::string(T::EVENT) + ": expected a " + T::NAME + " payload, got " +
                       (data.has_value() ? data.type().name() : "none"));
        return nullptr;
    }
};

}  // namespace rt
