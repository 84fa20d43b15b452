/*
 * Records each share request, then shows it on a sheet added to the stage, with one sheet open at
 * most. A new share replaces the sheet still showing, and the sheet's close handler leads back to
 * closeSheet. Without a runtime the request is recorded and logged, but nothing is drawn.
 */
#include "shell/mobileTool/share/NativeShare.h"

#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/mobileTool/share/ShareSheet.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

NativeShare::~NativeShare() {
    if (!sheet_) return;
    sheet_->onClose = nullptr;
    sheet_->removeFromParent();
}

void NativeShare::shareImage(const std::string& file, const std::string& title, const std::string& text) {
    history_.push_back({file, title, text});
    rt::Log::print("分享：" + file + " 《" + title + "》 " + text);
    if (!rt::Runtime::exists()) return;
    closeSheet();
    sheet_ = std::make_shared<ShareSheet>();
    sheet_->name = "ShareSheet";
    sheet_->setRequest(file, title, text);
    sheet_->onClose = [this] { closeSheet(); };
    // The platform draws its sheet above the app, in the app's own scale.
    auto& stage = rt::Runtime::current().stage();
    if (auto root = AppVO::ROOT.lock()) {
        sheet_->x = root->x;
        sheet_->y = root->y;
        sheet_->scaleX = root->scaleX;
        sheet_->scaleY = root->scaleY;
    }
    stage.addChild(sheet_);
    sheet_->fitBackdrop();
}

void NativeShare::closeSheet() {
    if (!sheet_) return;
    auto s = std::move(sheet_);
    sheet_.reset();
    // The member is already empty here, so a nested closeSheet returns at once, while the local
    // pointer keeps the sheet alive until destory has finished.
    s->onClose = nullptr;
    s->removeFromParent();
    s->destory();
}

}  // namespace shell
