#pragma once
#include <any>
#include <memory>

#include "shell/display/ui/UIBase.h"

namespace rt { class BitmapData; }

namespace shell {

class TouchScreenButton;

// The share panel laid over a finished game: one button in the bottom-right corner that shares the
// game's picture and a boasting text. Its data is [score, picture]; it lives in the global pool.
class UIShare : public UIBase {
public:
    static constexpr const char* SKIN = "ui_share";
    static constexpr float EDGE = 30;  // the button's distance from the right and bottom edges
    UIShare();
    ~UIShare() override;
    std::string className() const override { return "UIShare"; }

    std::shared_ptr<TouchScreenButton> share_btn;

    void setData(std::any d) override;
    int score() const { return score_; }
    std::shared_ptr<rt::BitmapData> picture() const { return picture_; }
    void share();
    // Back into the pool without its picture.
    void dispose() override;
    void destory() override;

private:
    int score_ = -1;
    std::shared_ptr<rt::BitmapData> picture_;
};

}  // namespace shell
