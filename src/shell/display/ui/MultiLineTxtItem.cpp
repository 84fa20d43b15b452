/*
 * Resizes a wrapped text field whenever its text changes, working from the centre line recorded
 * once at construction, so repeated changes don't drift.
 */
#include "shell/display/ui/MultiLineTxtItem.h"

#include "runtime/TextField.h"

namespace shell {

MultiLineTxtItem::MultiLineTxtItem(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) {
    _txt = skinChildAs<rt::TextField>("_txt");
    if (!_txt) _txt = std::dynamic_pointer_cast<rt::TextField>(content);  // the skin may be the field itself
    if (_txt) {
        _txt->wordWrap = true;
        _txt->multiline = true;
        centreY_ = _txt->y + _txt->fieldHeight / 2;
    }
}

std::string MultiLineTxtItem::text() const { return _txt ? _txt->text() : std::string(); }

void MultiLineTxtItem::setText(const std::string& t) {
    if (!_txt) return;
    _txt->setText(t);
    // With dis 5, a text height of 45 and a centre at 100, the field becomes 50 high and moves to
    // y 75.
    _txt->fieldHeight = _txt->textHeight() + dis;
    if (center) _txt->y = centreY_ - _txt->fieldHeight / 2;
}

}  // namespace shell
