#pragma once
#include "runtime/Geometry.h"

namespace rt { class DisplayObject; }

namespace shell {

// Switches input on or off for a display object and, when it is a container, its children.
class UIUtil {
public:
    static void open(rt::DisplayObject& o);
    static void close(rt::DisplayObject& o);
    // The whole display root in `space`'s coordinates (and a pixel beyond): the design area plus
    // the bands the root's letterbox leaves beside it. The design area when nothing is on a display.
    static rt::Rect stageArea(const rt::DisplayObject& space);
    // Scales `o`, art drawn w x h at the origin, with one scale to cover `area`, centred.
    static void cover(rt::DisplayObject& o, float w, float h, const rt::Rect& area);
};

}  // namespace shell
