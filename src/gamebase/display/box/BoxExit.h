#pragma once
#include "gamebase/display/box/BoxBase.h"

namespace gamebase {

// "Leave the game?" "yes" leaves (the host ends the game, or the game ends itself when it runs
// alone); "no" resumes. The host may destroy the whole game inside the "yes" chain, so nothing
// after the hide request touches this box or a manager.
class BoxExit : public BoxBase {
public:
    BoxExit() : BoxBase("box_exit") {}
    void destory() override;

protected:
    void created() override;
    void onShow() override;
    std::shared_ptr<UIButton> yes_btn, no_btn;

private:
    void yes();
    void no();
};

}  // namespace gamebase
