#pragma once
// A tap that checks what it reached: a test that taps a button must fail when the press lands on
// something else (a dim, a box, a piece above it), or a "the tap does nothing" test passes without
// reaching the button at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Container.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace kvsupport {

// Names from the top of the tree down to o, "?" for unnamed ones ("?/gameLayer/.../prev_btn").
inline std::string pathOf(const rt::DisplayObject* o) {
    if (!o) return "(nothing)";
    std::string path;
    for (const rt::DisplayObject* p = o; p; p = p->parent()) {
        std::string n = p->name.empty() ? (p->typeName.empty() ? "?" : p->typeName) : p->name;
        path = path.empty() ? n : n + "/" + path;
    }
    return path;
}

// Whether a press on `hit` reaches o: o itself or one of its descendants.
inline bool reaches(const rt::DisplayObject* hit, const rt::DisplayObject& o) {
    for (const rt::DisplayObject* p = hit; p; p = p->parent())
        if (p == &o) return true;
    return false;
}

// Press and release at stage point (x, y); a failure of the calling test when the press would
// reach anything but o. What the press hit.
inline rt::DisplayObjectPtr tapChecked(rt::Stage& stage, const rt::DisplayObject& o, float x, float y) {
    auto hit = stage.hitTarget(x, y);
    EXPECT_TRUE(reaches(hit.get(), o)) << "a tap on " << pathOf(&o) << " at (" << x << ", " << y << ") reaches "
                                       << pathOf(hit.get());
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
    return hit;
}

// The same at the middle of o's bounds on the stage.
inline rt::DisplayObjectPtr tapChecked(rt::Stage& stage, const rt::DisplayObject& o) {
    rt::Rect r = o.getBounds(nullptr);
    return tapChecked(stage, o, r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace kvsupport
