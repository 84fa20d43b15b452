#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace oraku {

// The picture that announces time given back: it pops up where it is drawn, floats up a little
// and hides.
class TimeEffect : public gamebase::UIGameBase {
public:
    static constexpr double GROW_S = 0.5;
    static constexpr double RISE_S = 1.0;
    static constexpr float RISE_Y = 50;

    using UIGameBase::UIGameBase;
    void show();
    void hide();
    rt::Point drawnAt() const { return origin_; }

protected:
    void created() override;

private:
    rt::Point origin_{};
};

}  // namespace oraku
