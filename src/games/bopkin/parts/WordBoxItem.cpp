/*
 * Writes a cell's character into its `_txt` field and reads the state back from there, so the
 * displayed text alone decides whether the cell counts as filled. Without that field setWord does
 * nothing, and the getters give an empty text and colour 0.
 */
#include "games/bopkin/parts/WordBoxItem.h"

#include "runtime/TextField.h"
#include "runtime/Tween.h"

namespace bopkin {

namespace {
std::shared_ptr<rt::TextField> field(const rt::ClipPtr& skin) {
    return std::dynamic_pointer_cast<rt::TextField>(skin->getChildByName("_txt"));
}
}  // namespace

void WordBoxItem::setWord(const std::string& text, bool isRed) {
    auto t = field(content_);
    if (!t) return;
    auto f = t->format();
    f.color = isRed ? RED : WHITE;
    t->setFormat(f);
    t->setText(text);
    // A growth still running would go on changing the scale after a white reset set it to 1.
    rt::Tween::killTweensOf(content_.get());
    if (isRed) {
        content_->scaleX = content_->scaleY = 0;
        rt::TweenVars v;
        v.scaleX = 1;
        v.scaleY = 1;
        v.ease = rt::Ease::BackOut;
        rt::Tween::to(content_, 0.5, v);
    } else {
        content_->scaleX = content_->scaleY = 1;
    }
}

bool WordBoxItem::match() const { return !text().empty(); }

std::string WordBoxItem::text() const {
    auto t = field(content_);
    return t ? t->text() : std::string();
}

std::uint32_t WordBoxItem::color() const {
    auto t = field(content_);
    return t ? t->format().color : 0;
}

}  // namespace bopkin
