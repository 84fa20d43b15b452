#pragma once
#include <memory>

#include "rank/ui/UIBoxBase.h"

namespace rank {

class InputTxtItem;

// The register box: user name, nickname, password and the password again (both masked); register,
// to the login box, and (ours) the show-password toggle.
class BoxRegister : public UIBoxBase {
public:
    BoxRegister();
    std::string className() const override { return "rank::BoxRegister"; }
    void dispose() override;

    std::shared_ptr<InputTxtItem> username_txt, playername_txt, password_txt, passwordAgain_txt;
    std::shared_ptr<TouchScreenButton> register_btn, login_btn, showpass_btn;

    void registerPlayer();
};

}  // namespace rank
