#pragma once
#include "gamebase/display/ui/UIGameBase.h"
#include "runtime/TextField.h"

namespace gamebase {

// The loading indicator: a spinner and the percentage loaded. `data` takes
// std::vector<double>{loaded, total}; no data or a total of 0 shows no text.
class Loading : public UIGameBase {
public:
    Loading() : UIGameBase("b_loading") {}
    void setData(const std::any& d) override;
    void dispose() override;
    std::string text() const;

protected:
    void created() override;
    rt::ClipPtr circle_mc;
    rt::TextFieldPtr loading_txt;
};

}  // namespace gamebase
