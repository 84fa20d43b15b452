#pragma once
#include <memory>
#include <string>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace gamebase {

// The result screen every game ends on. On creation: the game's own look of the outcome, the
// score in `b_num1` glyphs on the skin's `score_mc`, box sound "win" or "lose", the host's share
// button with the score; `cover_btn` plays "click" and goes back to the cover. On destory the
// share button is withdrawn. A game's end scene names its skin, cover and score scale, and reads
// the result from its own singleton.
class SceneEndBase : public UISceneBase {
public:
    void destory() override;
    const std::unique_ptr<UIScore>& score() const { return score_; }

protected:
    struct Result {
        int score = 0;
        bool win = false;
        int level = 0;  // the level reached, for a game of levels
    };

    SceneEndBase(const std::string& skin, UIClass cover, float scoreScale);
    void created() override;
    // The play's score and outcome (the game's `gameScore` and `win`).
    virtual Result result() const = 0;
    // Drawn before the score: a ribbon's or a picture's frame by the outcome. Nothing by default.
    virtual void showOutcome(bool /*win*/) {}
    // The score on `score_mc`; a scene that shows its result otherwise draws it here instead.
    virtual void showScore(int score);

    std::shared_ptr<UIButton> cover_btn;

private:
    UIClass cover_;
    float scoreScale_;
    std::unique_ptr<UIScore> score_;
};

}  // namespace gamebase
