#pragma once
#include <any>
#include <memory>

#include "shell/display/ui/UIBase.h"

namespace rt { class BitmapData; }

namespace shell {

class TouchScreenButton;

// The share panel laid over a finished game: a button in the bottom-right corner that shares the
// game's picture and a boasting text, and beside it, for a player who is not logged in, the board
// button (上榜) that opens the leaderboard's login box and, once logged in, uploads the round's
// score. Its data is a ShareDataVO; it lives in the global pool.
class UIShare : public UIBase {
public:
    static constexpr const char* SKIN = "ui_share";
    static constexpr float EDGE = 30;  // the button's distance from the right and bottom edges
    UIShare();
    ~UIShare() override;
    std::string className() const override { return "UIShare"; }

    std::shared_ptr<TouchScreenButton> share_btn;
    std::shared_ptr<TouchScreenButton> rank_btn;

    void setData(std::any d) override;
    int score() const { return score_; }
    std::shared_ptr<rt::BitmapData> picture() const { return picture_; }
    void share();
    // The board button's tap: the round's score as a login-guarded upload, which waits for the
    // login box the leaderboard opens.
    void joinBoard();
    bool offersBoard() const;
    // Hides the board button once somebody logged in (by this panel's box or any other way).
    void update() override;
    // Back into the pool without its picture.
    void dispose() override;
    void destory() override;

private:
    void showBoardButton(bool on);
    int score_ = -1;
    int rankScore_ = 0;
    std::shared_ptr<rt::BitmapData> picture_;
};

}  // namespace shell
