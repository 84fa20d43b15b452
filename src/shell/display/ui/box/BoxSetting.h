#pragma once
#include <memory>

#include "shell/display/ui/box/BoxBase.h"

namespace shell {

class MenuButton;

// The settings box: the leaderboard button, the "more" (cross-promotion) button and a close button.
class BoxSetting : public BoxBase {
public:
    BoxSetting();
    ~BoxSetting() override;
    std::string className() const override { return "BoxSetting"; }

    std::shared_ptr<MenuButton> board_btn;
    std::shared_ptr<MenuButton> more_btn;

    void destory() override;

private:
    void setButtons();
};

}  // namespace shell
