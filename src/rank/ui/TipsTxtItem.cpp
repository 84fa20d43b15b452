/*
 * Writes a tip's text and fits its field around it.
 */
#include "rank/ui/TipsTxtItem.h"

#include "runtime/Container.h"
#include "runtime/TextField.h"

namespace rank {

TipsTxtItem::TipsTxtItem(std::shared_ptr<rt::Container> skin) : skin_(std::move(skin)) {
    if (skin_) field_ = std::dynamic_pointer_cast<rt::TextField>(skin_->findByName("_txt"));
}

std::string TipsTxtItem::text() const { return field_ ? field_->text() : std::string(); }

void TipsTxtItem::setText(const std::string& t) {
    if (!field_) return;
    // Wrapping goes off before the text is measured, so the width is that of the unbroken line. A
    // text 100 wide gives a field of 120 at x -60.
    field_->wordWrap = false;
    auto fm = field_->format();
    fm.align = rt::TextField::Align::Center;
    field_->setFormat(fm);
    field_->setText(t);
    field_->fieldWidth = field_->textWidth() + 20;
    field_->x = -field_->fieldWidth / 2;
}

}  // namespace rank
