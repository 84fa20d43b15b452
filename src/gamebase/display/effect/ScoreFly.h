#pragma once
#include <any>
#include <memory>

#include "gamebase/display/effect/ScoreFlyFace.h"

namespace gamebase {

// A signed score on skin `b_score_fly` riding on either fly (FlyBase or FlyBase2): `data` is the
// int to show. FlyScore and FlyScore2 are this body on their fly.
template <class Fly>
class ScoreFly : public Fly {
public:
    ScoreFly() : Fly("b_score_fly") {}
    void setData(const std::any& d) override {
        Fly::setData(d);
        if (auto v = std::any_cast<int>(&d)) face_->show(*v);
    }
    void hideSign() { face_->hideSign(); }
    void destory() override {
        if (this->destored_) return;
        face_->destory();
        Fly::destory();
    }
    ScoreFlyFace* face() const { return face_.get(); }

protected:
    void created() override {
        Fly::created();
        face_ = std::make_unique<ScoreFlyFace>(this->content_);
    }

private:
    std::unique_ptr<ScoreFlyFace> face_;
};

}  // namespace gamebase
