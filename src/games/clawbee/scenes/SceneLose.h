#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace clawbee {

// Time ran out before the level's target: no score, nothing for the host; back to the cover.
class SceneLose : public gamebase::UISceneBase {
public:
    SceneLose() : UISceneBase("clawbee.scene_lose") {}

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> cover_btn;
};

}  // namespace clawbee
