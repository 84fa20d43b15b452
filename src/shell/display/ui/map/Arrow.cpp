#include "shell/display/ui/map/Arrow.h"

#include "runtime/Clip.h"
#include "runtime/Container.h"

namespace shell {

Arrow::Arrow(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) {
    // The marker never takes presses: a tap on it is a tap on the ground below.
    if (auto clip = mc()) {
        clip->mouseEnabled = false;
        clip->mouseChildren = false;
        for (int i = 1;; ++i) {
            auto part = clip->getChild<rt::Clip>("a" + std::to_string(i));
            if (!part) break;
            list_.push_back(std::move(part));
        }
    }
    hide();
}

void Arrow::show(rt::Point p) {
    if (!content) return;
    content->x = p.x;
    content->y = p.y;
    content->visible = true;
    for (auto& part : list_) part->gotoAndPlay(1);
}

void Arrow::hide() {
    if (content) content->visible = false;
    for (auto& part : list_) part->stop();
}

}  // namespace shell

