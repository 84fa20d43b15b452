/*
 * Checks the register form and hands it to RankConnectManager. A tap on the register button runs
 * registerPlayer(), which reads all four fields once and returns with a tip at the first check
 * that fails, so nothing is sent until every check passes. Both password fields share one
 * show-password toggle and are cleared together on dispose().
 */
#include "rank/ui/BoxRegister.h"

#include "rank/manager/RankConnectManager.h"
#include "rank/manager/RankManager.h"
#include "rank/protocol/Message.h"
#include "rank/ui/InputTxtItem.h"
#include "rank/ui/PasswordToggle.h"
#include "rank/ui/TouchScreenButton.h"

namespace rank {

BoxRegister::BoxRegister() : UIBoxBase("rank_box_register") {
    typeName = "rank::BoxRegister";
    username_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("username_txt"));
    playername_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("playername_txt"));
    password_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("password_txt"));
    passwordAgain_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("passwordAgain_txt"));
    password_txt->setDisplayAsPassword(true);
    passwordAgain_txt->setDisplayAsPassword(true);
    register_btn = button("register_btn");
    login_btn = button("login_btn");
    showpass_btn = button("showpass_btn");
    if (register_btn) register_btn->onClick = [this] { registerPlayer(); };
    if (login_btn)
        login_btn->onClick = [] {
            if (auto m = RankManager::peek()) m->showLogin();
        };
    PasswordToggle::wire(showpass_btn, {password_txt, passwordAgain_txt});
}

void BoxRegister::registerPlayer() {
    auto m = RankManager::peek();
    if (!m) return;
    const std::string user = username_txt->text(), nick = playername_txt->text();
    const std::string pass = password_txt->text(), again = passwordAgain_txt->text();
    if (user.empty()) return m->showTips(Message::INPUT_USERNAME);
    if (nick.empty()) return m->showTips(Message::INPUT_PLAYERNAME);
    if (pass.empty()) return m->showTips(Message::INPUT_PASSWORD);
    // Tested before the comparison so that an empty repeat gets its own tip: "abc" and "" asks for
    // the password again, while "abc" and "abd" reports the mismatch.
    if (again.empty()) return m->showTips(Message::INPUT_PASSWORD_AGAIN);
    if (pass != again) return m->showTips(Message::INPUT_PASSWORD_CONFIRM);
    // The nickname goes last here, although the form checks it second.
    RankConnectManager::I().register_(user, pass, nick);
}

// User name and nickname stay as typed; only the passwords and the toggle are reset.
void BoxRegister::dispose() {
    password_txt->setText("");
    passwordAgain_txt->setText("");
    PasswordToggle::set(showpass_btn, {password_txt, passwordAgain_txt}, false);
    UIBoxBase::dispose();
}

}  // namespace rank
