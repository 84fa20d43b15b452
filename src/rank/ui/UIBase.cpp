/*
 * Wraps one skin container as a poolable element. The pool cycle rests on a flag: shown() clears
 * it for a new showing, and dispose() sets it and hands the element back.
 */
#include "rank/ui/UIBase.h"

#include "rank/ui/UIManager.h"
#include "runtime/Clip.h"
#include "runtime/Runtime.h"
#include "runtime/SkinBinding.h"

namespace rank {

namespace {
std::shared_ptr<rt::Container> makeSkin(const std::string& skinClass) {
    if (skinClass.empty() || !rt::Runtime::exists()) return std::make_shared<rt::Clip>();
    return rt::SkinBinding::build(skinClass);
}
}  // namespace

UIBase::UIBase(const std::string& skinClass) : UIBase(makeSkin(skinClass)) {}

UIBase::UIBase(std::shared_ptr<rt::Container> skin) {
    typeName = "rank::UIBase";
    setSkin(std::move(skin));
}

UIBase::~UIBase() = default;

std::shared_ptr<rt::Clip> UIBase::mc() const { return std::dynamic_pointer_cast<rt::Clip>(skin_); }

void UIBase::setSkin(std::shared_ptr<rt::Container> skin) {
    if (skin_) skin_->removeFromParent();
    // A null skin is replaced by an empty clip, so skin_ is set once construction is over.
    skin_ = skin ? std::move(skin) : std::make_shared<rt::Clip>();
    addChild(skin_);
}

void UIBase::dispose() {
    removeFromParent();
    // A second dispose() in the same showing only detaches, which keeps the pool from receiving
    // one element twice.
    if (inPool_ || destored_) return;
    inPool_ = true;
    if (auto ui = UIManager::peek()) ui->pool.disposeObject(std::static_pointer_cast<UIBase>(shared_from_this()));
}

void UIBase::destory() {
    if (destored_) return;
    destored_ = true;
    timers_.clear(delay_);
    if (skin_) skin_->removeFromParent();
}

}  // namespace rank
