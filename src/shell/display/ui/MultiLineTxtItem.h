#pragma once
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"

namespace rt { class TextField; }

namespace shell {

// A text item on a skin holding a word-wrapping text field `_txt`. Setting the text sizes the field
// to the text plus `dis` and, when `center` is set, keeps its vertical centre where the skin drew it.
class MultiLineTxtItem : public UIBase {
public:
    explicit MultiLineTxtItem(std::shared_ptr<rt::DisplayObject> skin);
    std::string className() const override { return "MultiLineTxtItem"; }

    std::shared_ptr<rt::TextField> _txt;
    float dis = 5;
    bool center = true;

    std::string text() const;
    void setText(const std::string& t);

private:
    float centreY_ = 0;
};

}  // namespace shell
