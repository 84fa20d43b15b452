/*
 * Teardown destroys the overlay, then takes the layer off its parent.
 */
#include "gamebase/manager/GameBoxManager.h"

namespace gamebase {

void GameBoxManager::detach() {
    if (gameBox) gameBox->destory();
    gameBox.reset();
    if (content) content->removeFromParent();
}

}  // namespace gamebase
