#pragma once
#include <memory>

#include "shell/display/ui/box/BoxBase.h"

namespace shell {

class MenuButton;
class PillButton;
class SoundToggle;

// The settings box: the leaderboard button, the "more" (cross-promotion) button, a close button,
// below them the player's music and effects switches, and the parents' corner's small button.
class BoxSetting : public BoxBase {
public:
    BoxSetting();
    ~BoxSetting() override;
    std::string className() const override { return "BoxSetting"; }

    std::shared_ptr<MenuButton> board_btn;
    std::shared_ptr<MenuButton> more_btn;
    std::shared_ptr<SoundToggle> music_btn;
    std::shared_ptr<SoundToggle> effects_btn;
    // Small and apart from the child's buttons: the parents' corner, after the grown-up check.
    std::shared_ptr<PillButton> parents_btn;

    void destory() override;

private:
    void setButtons();
};

}  // namespace shell
