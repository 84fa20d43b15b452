#pragma once
#include <memory>

#include "rank/ui/UIBase.h"
#include "runtime/Tween.h"

namespace rank {

class TipsTxtItem;

// A floating tip: its text on a background at least as wide as the text plus 10; after 2 s it fades
// out over 1 s and leaves. A new tip ends the current one at once.
class UITips : public UIBase {
public:
    static constexpr double HOLD_S = 2.0;
    static constexpr double FADE_S = 1.0;

    UITips();
    ~UITips() override;
    std::string className() const override { return "rank::UITips"; }
    void shown() override;
    void dispose() override;
    void setText(const std::string& msg);
    std::string text() const;

private:
    std::shared_ptr<TipsTxtItem> msg_;
    std::shared_ptr<rt::Container> msgSkin_, bg_;
    float bgWidth_ = 0;
    rt::TweenHandle fade_;
};

}  // namespace rank
