/*
 * Draws a labelled button and hands clicks on to onTap, with a click sound, while it is enabled.
 * Shape and text are separate children, so a change of colour redraws the shape alone and a change
 * of label leaves the shape as it is.
 */
#include "shell/parents/PillButton.h"

#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/manager/SoundController.h"
#include "shell/parents/ParentsArt.h"

namespace shell {

PillButton::PillButton(const std::string& n, const std::string& label, float w, float h, std::uint32_t fill,
                       float textSize)
    : w_(w), h_(h), fill_(fill) {
    name = n;
    shape_ = std::make_shared<rt::Shape>();
    addChild(shape_);
    text_ = ParentsArt::label(label, textSize, w - 8, textSize * 1.5f);
    text_->name = "label_txt";
    text_->x = 4;
    text_->y = (h - textSize * 1.5f) / 2;
    addChild(text_);
    draw(fill_);
    addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (!enabled_) return;
        SoundController::instance().play("b_click");
        // Runs a copy of the handler, since releasing the button would destroy onTap in the middle
        // of its own call. Nothing of the button may be used after this.
        if (auto fn = onTap) fn();  // the handler may release this button
    }, false, 0, this);
}

// Matches the owner passed when the click listener was added, whose lambda holds a bare `this`.
PillButton::~PillButton() { removeEventListenersOf(this); }

void PillButton::draw(std::uint32_t fill) {
    // Cleared first, or each change of colour would pile another box onto the shape.
    shape_->clear();
    ParentsArt::box(*shape_, 0, 0, w_, h_, std::min(w_, h_) * 0.42f, fill);
}

void PillButton::setEnabled(bool on) {
    enabled_ = on;
    alpha = on ? 1.0f : 0.5f;
    mouseEnabled = mouseChildren = on;
}

// The selected colour is not kept, so each call passes it; deselecting goes back to the fill from
// the constructor.
void PillButton::setSelected(bool on, std::uint32_t selectedFill) {
    selected_ = on;
    draw(on ? selectedFill : fill_);
}

void PillButton::setLabel(const std::string& t) { text_->setText(t); }
std::string PillButton::label() const { return text_->text(); }

}  // namespace shell
