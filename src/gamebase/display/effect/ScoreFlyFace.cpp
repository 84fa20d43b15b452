/*
 * Splits a signed number between a sign clip and a row of digits, so -25 puts the sign on frame 2
 * and sends 25 to UIScore.
 */
#include "gamebase/display/effect/ScoreFlyFace.h"

#include <cstdlib>

namespace gamebase {

ScoreFlyFace::ScoreFlyFace(const rt::ClipPtr& skin) {
    sign = std::dynamic_pointer_cast<rt::Clip>(skin->getChildByName("sign"));
    score_mc = std::dynamic_pointer_cast<rt::Container>(skin->getChildByName("containerScore"));
    if (!score_mc) score_mc = skin;
    // Remembered because hideSign() moves the digits to 0,0 and the next show() has to put them
    // back. If the skin itself holds the digits, the skin is what moves.
    drawnAt_ = {score_mc->x, score_mc->y};
    score = std::make_unique<UIScore>(score_mc, "b_num1");
    score->align = UIScore::ALIGN_LEFT;
    score->spacing = 27;
}

void ScoreFlyFace::show(int v) {
    if (sign) {
        sign->gotoAndStop(v < 0 ? 2 : 1);
        sign->visible = true;
    }
    score->setScore(std::abs(v));
    score_mc->x = drawnAt_.x;
    score_mc->y = drawnAt_.y;
}

void ScoreFlyFace::hideSign() {
    if (sign) sign->visible = false;
    score_mc->x = 0;
    score_mc->y = 0;
}

void ScoreFlyFace::destory() { score->destory(); }

}  // namespace gamebase
