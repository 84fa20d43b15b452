#pragma once
#include <memory>

#include "gamebase/display/ui/UIScore.h"
#include "runtime/Clip.h"

namespace gamebase {

// What both score flies show on skin `b_score_fly`: a sign (`sign`: frame 1 plus, 2 minus) and
// the digits of |v| on `containerScore`.
class ScoreFlyFace {
public:
    explicit ScoreFlyFace(const rt::ClipPtr& skin);
    void show(int v);
    void hideSign();
    void destory();
    rt::ClipPtr sign;
    std::shared_ptr<rt::Container> score_mc;
    std::unique_ptr<UIScore> score;

private:
    rt::Point drawnAt_;
};

}  // namespace gamebase
