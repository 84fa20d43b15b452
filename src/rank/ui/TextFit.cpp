/*
 * Shrinks a line by measuring it at the skin's size and scaling in proportion.
 */
#include "rank/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "runtime/TextField.h"

namespace rank {

TextFit::TextFit(const rt::TextField* field) {
    if (!field) return;
    size_ = field->format().size;
    y_ = field->y;
}

void TextFit::apply(rt::TextField& field) const {
    if (size_ <= 0) return;
    auto f = field.format();
    // Back to full size first, so a short text after a long one grows again.
    f.size = size_;
    field.setFormat(f);
    field.y = y_;
    const float w = field.textWidth(), room = field.fieldWidth - 2;
    if (w <= room || w <= 0) return;
    const float h = field.textHeight();
    // Rounded down to half points, at least 8: size 24, room 98 and width 120 give 19.5.
    f.size = std::max(8.0f, std::floor(size_ * room / w * 2) / 2);
    field.setFormat(f);
    field.y = y_ + (h - field.textHeight()) / 2;
}

}  // namespace rank
