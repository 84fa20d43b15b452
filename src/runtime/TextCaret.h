#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Shape.h"

namespace rt {

class TextField;

// What the focused input field shows with its text: the caret's bar, blinking on the clock (shown
// for the first half of each period, the period restarting whenever the caret moves or the text
// changes, so it is steady while typing; hidden while there is a selection), the IME composition's
// underline, and the selection's highlight in the text's colour, see-through, behind the text
// (`highlight()`, a shape just below the field). Both sit next to the field in its parent with its
// transform, so whatever covers the field covers them too. Kept by the stage; refreshed every frame
// while attached.
class TextCaret : public Shape {
public:
    static constexpr double BLINK_MS = 1000;
    static constexpr float SELECTION_ALPHA = 0.25f;  // dark text on a light box stays readable, and the reverse
    TextCaret();
    ~TextCaret() override;
    std::string className() const override { return "TextCaret"; }

    void attach(const std::shared_ptr<TextField>& field);  // nullptr detaches
    std::shared_ptr<TextField> field() const { return field_.lock(); }
    void refresh();  // follows the field now (also every frame)
    bool barShown() const { return barShown_; }
    const std::shared_ptr<Shape>& highlight() const { return highlight_; }  // in the field's parent while there is a selection

private:
    void detach();
    void takeOff();  // nothing shown, nothing in a parent
    std::weak_ptr<TextField> field_;
    std::shared_ptr<Shape> highlight_;
    std::uint64_t seenVersion_ = 0;
    int seenCaret_ = -1;
    double since_ = 0;
    bool barShown_ = false;
    bool listening_ = false;
};

}  // namespace rt
