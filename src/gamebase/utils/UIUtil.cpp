/*
 * Switches mouse input for a container and its children together.
 */
#include "gamebase/utils/UIUtil.h"

namespace gamebase {

void UIUtil::open(rt::Container& c) { c.mouseEnabled = c.mouseChildren = true; }
void UIUtil::close(rt::Container& c) { c.mouseEnabled = c.mouseChildren = false; }

}  // namespace gamebase
