/*
 * Gives a box its close button at construction and its scale at each showing.
 */
#include "rank/ui/UIBoxBase.h"

#include "rank/manager/RankManager.h"
#include "rank/ui/TouchScreenButton.h"
#include "rank/ui/UIManager.h"

namespace rank {

UIBoxBase::UIBoxBase(const std::string& skinClass) : UIBase(skinClass) {
    close_btn = button("close_btn");
    if (close_btn)
        close_btn->onClick = [] {
            // Looked up at tap time; without a manager the tap does nothing.
            auto m = RankManager::peek();
            if (!m) return;
            m->clearQueue();
            m->hideBox();
            m->hideLoading();
        };
}

UIBoxBase::~UIBoxBase() = default;

void UIBoxBase::shown() {
    UIBase::shown();
    // Set anew here because a pooled box may return under another stage size.
    if (auto ui = UIManager::peek()) scaleX = scaleY = ui->fitScale();
}

std::shared_ptr<TouchScreenButton> UIBoxBase::button(const std::string& childName) {
    auto c = skinChild<rt::Container>(childName);
    return c ? std::make_shared<TouchScreenButton>(c) : nullptr;
}

}  // namespace rank
