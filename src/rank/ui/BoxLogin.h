#pragma once
#include <memory>

#include "rank/ui/UIBoxBase.h"

namespace rank {

class InputTxtItem;

// The login box: user name and masked password; login, to the register box, and (ours) a toggle
// that shows the password while held on.
class BoxLogin : public UIBoxBase {
public:
    BoxLogin();
    std::string className() const override { return "rank::BoxLogin"; }
    void dispose() override;

    std::shared_ptr<InputTxtItem> username_txt, password_txt;
    std::shared_ptr<TouchScreenButton> login_btn, register_btn, showpass_btn;

    void login();
};

}  // namespace rank
