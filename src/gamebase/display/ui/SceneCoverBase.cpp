/*
 * Wires a cover's buttons to the game's hooks.
 */
#include "gamebase/display/ui/SceneCoverBase.h"

namespace gamebase {

void SceneCoverBase::created() {
    UISceneBase::created();
    start_btn = linkButton("start_btn", [this] { onStart(); });
    // linkButton() would build a button even for an absent child, so the child is tested first.
    if (clipChild("help_btn")) help_btn = linkButton("help_btn", [this] { onHelp(); });
}

}  // namespace gamebase
