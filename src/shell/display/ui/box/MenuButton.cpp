/*
 * Adds dimming to the base button's enabled state; without content only the base state changes.
 */
#include "shell/display/ui/box/MenuButton.h"

namespace shell {

MenuButton::MenuButton(std::shared_ptr<rt::DisplayObject> skin) : TouchScreenButton(std::move(skin)) {}

void MenuButton::setEnabled(bool v) {
    TouchScreenButton::setEnabled(v);
    if (content) content->alpha = v ? 1.0f : 0.5f;
}

}  // namespace shell
