#pragma once

namespace rt { class DisplayObject; }

namespace shell {

// Switches input on or off for a display object and, when it is a container, its children.
class UIUtil {
public:
    static void open(rt::DisplayObject& o);
    static void close(rt::DisplayObject& o);
};

}  // namespace shell
