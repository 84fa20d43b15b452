#pragma once
#include <functional>
#include <memory>

#include "games/numbrel/vo/Fraction.h"
#include "gamebase/display/ui/DragBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace numbrel {

class Pot;

// A bottle holding one exact value: a whole number in `score_mc`, or numerator over denominator
// in `fraction_mc`. Dragged through the stage; tells the scene on the hub when a drag starts and ends.
class Bottle : public gamebase::DragBase {
public:
    static constexpr const char* SKIN = "numbrel.bottle";
    static constexpr int SPACING = 23;
    static constexpr float WHOLE_SCALE = 0.8f;
    static constexpr float FRACTION_SCALE = 0.6f;
    // The widest a number may be drawn: the label's white inside (68 px) less a margin.
    static constexpr float LABEL_WIDTH = 62;
    static constexpr const char* DIGITS = "numbrel.num";

    explicit Bottle(int kind);

    const int id;
    std::weak_ptr<Pot> pot;

    const Fraction& count() const { return count_; }
    void setCount(const Fraction& v);
    // A fresh bottle of value v: in no pot, no home, nothing moving.
    void init(const Fraction& v);
    // Flies home; `landed` runs once it is there (not when the flight is cut short).
    void goBack(std::function<void()> landed);
    using DragBase::goBack;
    // Ends a drag where the bottle is, without telling anyone.
    void endDrag();
    void dispose() override;
    void destory() override;

    const std::unique_ptr<gamebase::UIScore>& uiScore() const { return uiScore_; }
    const std::unique_ptr<gamebase::UIScore>& uiScore1() const { return uiScore1_; }
    const std::unique_ptr<gamebase::UIScore>& uiScore2() const { return uiScore2_; }
    bool fractionShown() const;

protected:
    void created() override;
    void pressHandler() override;
    void releaseHandler() override;
    void endGoBack() override;

private:
    Fraction count_;
    rt::ClipPtr fraction_mc;
    std::unique_ptr<gamebase::UIScore> uiScore_, uiScore1_, uiScore2_;
    std::function<void()> landed_;
};

}  // namespace numbrel
