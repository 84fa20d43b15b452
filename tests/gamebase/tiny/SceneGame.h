#pragma once
#include <memory>

#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/SceneGameBase.h"

namespace tiny {

// Tap the button as often as you can before the dial fills.
class SceneGame : public gamebase::SceneGameBase {
public:
    SceneGame();
    void destory() override;
    std::shared_ptr<gamebase::Clock> clock;

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> hit_btn;
};

}  // namespace tiny
