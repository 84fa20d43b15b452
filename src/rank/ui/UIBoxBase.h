#pragma once
#include <memory>

#include "rank/ui/UIBase.h"

namespace rank {

class TouchScreenButton;

// A leaderboard box: scaled by the overlay's fitScale(); the optional close_btn drops the calls
// waiting for a login, closes the box and hides the loading indicator.
class UIBoxBase : public UIBase {
public:
    explicit UIBoxBase(const std::string& skinClass);
    ~UIBoxBase() override;
    void shown() override;
    std::shared_ptr<TouchScreenButton> close_btn;

protected:
    // A named child of the skin as a button (nullptr when the skin has none).
    std::shared_ptr<TouchScreenButton> button(const std::string& name);
};

}  // namespace rank
