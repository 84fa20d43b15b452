/*
 * Wires the skin's back button to the exit box, or leaves back_btn null if the skin has none.
 * canClick is read at each click, not when the button is built.
 */
#include "gamebase/display/gameBox/GameBox.h"

#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace gamebase {

void GameBox::created() {
    auto c = clipChild("back_btn");
    if (!c) return;
    back_btn = construct<BoxButton>(c);
    back_btn->onClick(guard([] {
        if (GameManager::I()->canClick) GameController::I()->showBoxExit();
    }));
}

void GameBox::destory() {
    if (destored_) return;
    if (back_btn) back_btn->destory();
    UIGameBase::destory();
}

}  // namespace gamebase
