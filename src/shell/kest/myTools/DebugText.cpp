/*
 * Shows log output on a panel laid over a container. Text printed here goes to rt::Log, whose
 * sink, set in create, hands each line to addLine; lines logged elsewhere take the same path.
 * addLine keeps the latest lines, rebuilds the text and fits the panel to it, and a tap on the
 * panel runs clear. Before create there is no field, and addLine does nothing.
 */
#include "shell/kest/myTools/DebugText.h"

#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace shell {

DebugText::~DebugText() {
    // The sink captures `this`, so it must be taken out before the object goes; without a field,
    // no sink was set.
    if (field_) rt::Log::setSink({});
    if (bg_ && tapId_) bg_->removeEventListener(tapId_);
}

void DebugText::create(const std::shared_ptr<rt::Container>& root, float scale) {
    if (!root) return;
    root_ = root;
    bg_ = std::make_shared<rt::Shape>();
    bg_->name = "debug_bg";
    // One white unit square: addLine stretches it by scale, so a text of 200 by 40 gives a panel
    // of 210 by 70.
    bg_->fillRect(0, 0, 1, 1, 0xFFFFFF);
    field_ = std::make_shared<rt::TextField>();
    field_->name = "debug_txt";
    // The text must not take the pointer, because the tap listener sits on the panel below it.
    field_->mouseEnabled = false;
    field_->multiline = true;
    rt::TextField::Format f = field_->format();
    f.size = 16;
    f.color = 0x3b2a1a;
    field_->setFormat(f);
    root->addChild(bg_);
    root->addChild(field_);
    root->scaleX = root->scaleY = scale;
    bg_->visible = field_->visible = false;
    tapId_ = bg_->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { clear(); });
    rt::Log::setSink([this](const std::string& line) { addLine(line); });
}

void DebugText::setScale(float n) {
    if (auto r = root_.lock()) r->scaleX = r->scaleY = n;
}

void DebugText::printText(const std::string& line) { rt::Log::print(line); }

void DebugText::printLine(const std::string& sign, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += sign;
    printText(s);
}

void DebugText::addLine(const std::string& line) {
    if (!field_) return;
    lines_.push_back(line);
    while (lines_.size() > MAX_LINES) lines_.pop_front();
    std::string all;
    for (auto& l : lines_) all += (all.empty() ? "" : "\n") + l;
    field_->setText(all);
    field_->fieldWidth = field_->textWidth() + 10;
    field_->fieldHeight = field_->textHeight() + 30;
    bg_->scaleX = field_->fieldWidth;
    bg_->scaleY = field_->fieldHeight;
    bg_->visible = field_->visible = true;
    // Stay on top of whatever the layer gained since.
    if (auto r = root_.lock()) {
        r->addChild(bg_);
        r->addChild(field_);
    }
}

void DebugText::clear() {
    lines_.clear();
    if (field_) {
        field_->setText("");
        field_->visible = false;
    }
    if (bg_) bg_->visible = false;
}

}  // namespace shell
