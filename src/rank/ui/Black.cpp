/*
 * Draws one filled black rectangle and redraws it on each resize.
 */
#include "rank/ui/Black.h"

#include "runtime/Shape.h"

namespace rank {

Black::Black(int width, int height) : UIBase(std::make_shared<rt::Container>()) {
    typeName = "rank::Black";
    shape_ = std::make_shared<rt::Shape>();
    skin_->addChild(shape_);
    resize(width, height);
}

void Black::resize(int width, int height) {
    // Without the clear, shrinking would leave the larger old rectangle visible.
    shape_->clear();
    shape_->fillRect(0, 0, static_cast<float>(width), static_cast<float>(height), 0x000000, 1);
}

}  // namespace rank
