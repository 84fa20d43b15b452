#pragma once
#include <memory>
#include <string>

#include "gamebase/display/effect/FlyBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace skyvek {

// A rising "+n" (or "-n"): `sign` frame 1 plus, 2 minus, and the digits of |n| on `score_mc`
// drawn with the game's digit clip. Its data is the int to show.
class EffectAdd : public gamebase::FlyBase {
public:
    static constexpr const char* GLYPH = "skyvek.num";
    static constexpr int SPACING = 28;

    using FlyBase::FlyBase;
    void setData(const std::any& d) override;
    int shown() const { return shown_; }
    void destory() override;

protected:
    void created() override;

private:
    rt::ClipPtr sign_;
    std::unique_ptr<gamebase::UIScore> score_;
    int shown_ = 0;
};

}  // namespace skyvek
