#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Shape.h"

namespace rt {

class TextField;

// What the focused input field shows on top of its text: the caret's bar, blinking on the clock
// (shown for the first half of each period, the period restarting whenever the caret moves or the
// text changes, so it is steady while typing), and the IME composition's underline. It sits just
// above the field in the field's parent with the field's transform, so whatever covers the field
// covers it too. Kept by the stage; refreshed every frame while attached.
class TextCaret : public Shape {
public:
    static constexpr double BLINK_MS = 1000;
    TextCaret();
    ~TextCaret() override;
    std::string className() const override { return "TextCaret"; }

    void attach(const std::shared_ptr<TextField>& field);  // nullptr detaches
    std::shared_ptr<TextField> field() const { return field_.lock(); }
    void refresh();  // follows the field now (also every frame)
    bool barShown() const { return barShown_; }

private:
    void detach();
    std::weak_ptr<TextField> field_;
    std::uint64_t seenVersion_ = 0;
    int seenCaret_ = -1;
    double since_ = 0;
    bool barShown_ = false;
    bool listening_ = false;
};

}  // namespace rt
