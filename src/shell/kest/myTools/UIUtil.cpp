/*
 * Switches input for display objects and does the arithmetic for filling the screen: stageArea
 * gives the visible area in an object's own coordinates, and cover fits art to such an area.
 */
#include "shell/kest/myTools/UIUtil.h"

#include <algorithm>

#include "runtime/Container.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

static void setInput(rt::DisplayObject& o, bool on) {
    o.mouseEnabled = on;
    if (auto* c = dynamic_cast<rt::Container*>(&o)) c->mouseChildren = on;
}

void UIUtil::open(rt::DisplayObject& o) { setInput(o, true); }
void UIUtil::close(rt::DisplayObject& o) { setInput(o, false); }

rt::Rect UIUtil::stageArea(const rt::DisplayObject& space) {
    const rt::Rect design{0, 0, static_cast<float>(AppVO::STAGE_WIDTH), static_cast<float>(AppVO::STAGE_HEIGHT)};
    if (!rt::Runtime::exists() || !space.stage()) return design;
    const auto& st = rt::Runtime::current().stage();
    // A pixel beyond each edge, so no rounding of what fills it leaves the clear colour at the rim.
    const rt::Point a = space.globalToLocal({-1, -1});
    const rt::Point b = space.globalToLocal({static_cast<float>(st.stageWidth() + 1), static_cast<float>(st.stageHeight() + 1)});
    // The corners may come back swapped in a mirrored space: x values of 100 and -20 still give a
    // left edge of -20 and a width of 120.
    rt::Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return r.empty() ? design : r;
}

void UIUtil::cover(rt::DisplayObject& o, float w, float h, const rt::Rect& area) {
    if (w <= 0 || h <= 0 || area.empty()) return;
    // The larger ratio leaves no gap, and the overhang is split evenly. Art of 100 x 100 over 200
    // x 300 at the origin scales by 3 and lands at x -50, y 0.
    const float s = std::max(area.width / w, area.height / h);
    o.scaleX = o.scaleY = s;
    o.x = area.x + (area.width - w * s) / 2;
    o.y = area.y + (area.height - h * s) / 2;
}

}  // namespace shell
