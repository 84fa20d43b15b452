#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace clawbee {

// The claw on the mascot's skin: `body`, the arm, stretched by its height, and `head`, kept at the
// arm's end, holding `hot`, the catching area. The claw turns about its origin, the arm's top.
class Claw : public gamebase::UIGameBase {
public:
    using UIGameBase::UIGameBase;

    // The arm's length at rest: the height of `body` when made.
    float minLen() const { return minLen_; }
    float length() const { return len_; }
    void setLength(float v);

    const rt::ClipPtr& body() const { return body_; }
    const rt::ClipPtr& head() const { return head_; }
    const rt::ClipPtr& hot() const { return hot_; }

protected:
    void created() override;

private:
    rt::ClipPtr body_, head_, hot_;
    float bodyTop_ = 0;   // body's y
    float minLen_ = 1;
    float len_ = 1;
};

}  // namespace clawbee
