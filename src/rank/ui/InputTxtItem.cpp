/*
 * Turns the text field found on a skin into a single-line input. Without a skin or a text field of
 * that name the object still works as an empty input: text() returns an empty string and the
 * setters do nothing, so callers need not check.
 */
#include "rank/ui/InputTxtItem.h"

#include "runtime/Container.h"
#include "runtime/TextField.h"

namespace rank {

InputTxtItem::InputTxtItem(std::shared_ptr<rt::Container> skin) : skin_(std::move(skin)) {
    if (skin_) field_ = std::dynamic_pointer_cast<rt::TextField>(skin_->findByName("_txt"));
    if (!field_) return;
    field_->type = rt::TextField::Type::Input;
    field_->maxChars = MAX_CHARS;
    field_->multiline = false;
    field_->setText("");
}

std::string InputTxtItem::text() const { return field_ ? field_->text() : std::string(); }

void InputTxtItem::setText(const std::string& t) {
    if (field_) field_->setText(t);
}

bool InputTxtItem::displayAsPassword() const { return field_ && field_->displayAsPassword; }

void InputTxtItem::setDisplayAsPassword(bool v) {
    if (!field_) return;
    field_->displayAsPassword = v;
    field_->setText(field_->text());  // lays the field out again
}

}  // namespace rank
