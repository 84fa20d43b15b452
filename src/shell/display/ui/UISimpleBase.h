#pragma once
#include "shell/display/ui/UIBase.h"

namespace shell {

// An element whose input is off from creation.
class UISimpleBase : public UIBase {
public:
    explicit UISimpleBase(const std::string& symbol);
    explicit UISimpleBase(std::shared_ptr<rt::DisplayObject> skin);
    std::string className() const override { return "UISimpleBase"; }
};

}  // namespace shell
