/*
 * Checks the login form and hands the user name and password to RankConnectManager. A button tap
 * runs login(), which stops at the first empty field with a tip, so the player sees one tip at a
 * time. dispose() clears what must not carry over to the next showing.
 */
#include "rank/ui/BoxLogin.h"

#include "rank/manager/RankConnectManager.h"
#include "rank/manager/RankManager.h"
#include "rank/protocol/Message.h"
#include "rank/ui/InputTxtItem.h"
#include "rank/ui/PasswordToggle.h"
#include "rank/ui/TouchScreenButton.h"

namespace rank {

BoxLogin::BoxLogin() : UIBoxBase("rank_box_login") {
    typeName = "rank::BoxLogin";
    username_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("username_txt"));
    password_txt = std::make_shared<InputTxtItem>(skinChild<rt::Container>("password_txt"));
    password_txt->setDisplayAsPassword(true);
    login_btn = button("login_btn");
    register_btn = button("register_btn");
    showpass_btn = button("showpass_btn");
    if (login_btn) login_btn->onClick = [this] { login(); };
    if (register_btn)
        register_btn->onClick = [] {
            if (auto m = RankManager::peek()) m->showRegister();
        };
    PasswordToggle::wire(showpass_btn, {password_txt});
}

void BoxLogin::login() {
    auto m = RankManager::peek();
    if (!m) return;
    const std::string user = username_txt->text(), pass = password_txt->text();
    if (user.empty()) return m->showTips(Message::INPUT_USERNAME);
    if (pass.empty()) return m->showTips(Message::INPUT_PASSWORD);
    RankConnectManager::I().login(user, pass);
}

void BoxLogin::dispose() {
    // The password does not wait in the pool for the next showing.
    password_txt->setText("");
    // Turning the toggle off also masks the field again, so the next showing starts masked even if
    // the characters were visible when the box closed. The user name is left as typed.
    PasswordToggle::set(showpass_btn, {password_txt}, false);
    UIBoxBase::dispose();
}

}  // namespace rank
