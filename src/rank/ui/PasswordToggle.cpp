/*
 * Keeps a button's selected state and the masking of its password fields in step, as both change
 * only through set() here.
 */
#include "rank/ui/PasswordToggle.h"

#include "rank/ui/InputTxtItem.h"
#include "rank/ui/TouchScreenButton.h"

namespace rank {

void PasswordToggle::wire(const std::shared_ptr<TouchScreenButton>& btn, std::vector<std::shared_ptr<InputTxtItem>> fields) {
    if (!btn) return;
    // The button owns onClick, so a shared pointer to itself inside it would keep it alive
    // forever.
    std::weak_ptr<TouchScreenButton> weak = btn;
    btn->onClick = [weak, fields] {
        if (auto b = weak.lock()) set(b, fields, !b->selected());
    };
}

void PasswordToggle::set(const std::shared_ptr<TouchScreenButton>& btn,
                         const std::vector<std::shared_ptr<InputTxtItem>>& fields, bool shown) {
    if (btn) btn->setSelected(shown);
    for (auto& f : fields)
        if (f) f->setDisplayAsPassword(!shown);
}

}  // namespace rank
