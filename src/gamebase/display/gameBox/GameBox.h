#pragma once
#include "gamebase/display/gameBox/BoxButton.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// The back-button overlay above every scene for the whole launch. Its button opens the exit box,
// but only while the input gate is open.
class GameBox : public UIGameBase {
public:
    GameBox() : UIGameBase("b_box") {}
    std::shared_ptr<BoxButton> back_btn;
    void destory() override;

protected:
    void created() override;
};

}  // namespace gamebase
