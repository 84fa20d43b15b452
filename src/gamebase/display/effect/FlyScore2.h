#pragma once
#include <memory>

#include "gamebase/display/effect/FlyBase2.h"
#include "gamebase/display/effect/ScoreFlyFace.h"

namespace gamebase {

// A signed score on skin `b_score_fly`; `data` is the int to show.
class FlyScore2 : public FlyBase2 {
public:
    FlyScore2() : FlyBase2("b_score_fly") {}
    void setData(const std::any& d) override;
    void hideSign();
    void destory() override;
    ScoreFlyFace* face() const { return face_.get(); }

protected:
    void created() override;

private:
    std::unique_ptr<ScoreFlyFace> face_;
};

}  // namespace gamebase
