#pragma once
#include "runtime/Container.h"

namespace gamebase {

// Opens or closes a container and its children to presses.
class UIUtil {
public:
    static void open(rt::Container& c);
    static void close(rt::Container& c);
};

}  // namespace gamebase
