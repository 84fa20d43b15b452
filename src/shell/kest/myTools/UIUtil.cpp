/*
 * Sets an object's own pointer flag and, for a container, mouseChildren; the children's own flags
 * stay as they are.
 */
#include "shell/kest/myTools/UIUtil.h"

#include "runtime/Container.h"

namespace shell {

static void setInput(rt::DisplayObject& o, bool on) {
    o.mouseEnabled = on;
    if (auto* c = dynamic_cast<rt::Container*>(&o)) c->mouseChildren = on;
}

void UIUtil::open(rt::DisplayObject& o) { setInput(o, true); }
void UIUtil::close(rt::DisplayObject& o) { setInput(o, false); }

}  // namespace shell
