/*
 * Turns pointer events on a skin into button frames and taps. Both constructors end in wire, which
 * listens on content: a press shows frame 2, while a release, leaving the skin or a release
 * outside goes through up, which picks the frame by the selected state. setEnabled and setSelected
 * redraw through the same methods, so the frame follows the state.
 */
#include "shell/kest/myTools/TouchScreenButton.h"

#include "runtime/Clip.h"
#include "runtime/PointerEvent.h"

namespace shell {

TouchScreenButton::TouchScreenButton(std::shared_ptr<rt::DisplayObject> skin, bool) : UIBase(std::move(skin)) { wire(); }

TouchScreenButton::TouchScreenButton(const std::string& symbol) : UIBase(symbol) { wire(); }

void TouchScreenButton::wire() {
    if (!content) return;
    // The skin acts as one pointer target, so its inner parts do not take the press.
    if (auto c = std::dynamic_pointer_cast<rt::Container>(content)) c->mouseChildren = false;
    showFrame(1);
    content->addEventListener(
        rt::PointerEvent::MOUSE_DOWN,
        [this](rt::Event&) {
            if (!enabled()) return;
            pressed_ = true;
            showFrame(2);
        },
        false, 0, this);
    for (const char* t : {rt::PointerEvent::MOUSE_UP, rt::PointerEvent::MOUSE_OUT, rt::PointerEvent::RELEASE_OUTSIDE})
        content->addEventListener(
            t,
            [this](rt::Event&) {
                if (!enabled()) return;
                pressed_ = false;
                up();
            },
            false, 0, this);
    // A button that works on a skin in place is not on the display: hand its taps to its own listeners.
    if (inPlace())
        content->addEventListener(
            rt::PointerEvent::CLICK,
            [this](rt::Event& e) {
                if (!enabled()) return;
                auto& p = static_cast<rt::PointerEvent&>(e);
                rt::PointerEvent click(rt::PointerEvent::CLICK, p.stageX, p.stageY, false);
                dispatchEvent(click);
            },
            false, 0, this);
}

void TouchScreenButton::showFrame(int frame) {
    auto clip = mc();
    if (!clip) return;
    clip->gotoAndStop(frame <= clip->totalFrames() ? frame : 1);
}

void TouchScreenButton::up() { showFrame(selected() ? 3 : 1); }

void TouchScreenButton::setEnabled(bool v) {
    UIBase::setEnabled(v);
    if (content) {
        content->mouseEnabled = v;
        if (!inPlace()) mouseEnabled = v;
    }
    // The release handler returns early while disabled, so a press cut short here would otherwise
    // stay recorded.
    pressed_ = false;
    if (v) up();
    else showFrame(3);
}

void TouchScreenButton::setSelected(bool v) {
    UIBase::setSelected(v);
    // A disabled button keeps its frame; the new state shows once setEnabled(true) calls up.
    if (enabled()) up();
}

}  // namespace shell
