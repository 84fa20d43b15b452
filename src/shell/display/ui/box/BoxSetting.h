#pragma once
#include <memory>

#include "shell/display/ui/box/BoxBase.h"

namespace shell {

class MenuButton;
class SoundToggle;

// The settings box: the leaderboard button, the "more" (cross-promotion) button, a close button, and
// below them the player's music and effects switches.
class BoxSetting : public BoxBase {
public:
    BoxSetting();
    ~BoxSetting() override;
    std::string className() const override { return "BoxSetting"; }

    std::shared_ptr<MenuButton> board_btn;
    std::shared_ptr<MenuButton> more_btn;
    std::shared_ptr<SoundToggle> music_btn;
    std::shared_ptr<SoundToggle> effects_btn;

    void destory() override;

private:
    void setButtons();
};

}  // namespace shell
