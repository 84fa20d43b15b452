/*
 * Keeps one drawing shape for the sprite's lifetime and resets the sprite before handing it to the
 * pool.
 */
#include "shell/kest/myTools/EmptySprite.h"

#include "runtime/Shape.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/UIUtil.h"

namespace shell {

EmptySprite::EmptySprite() = default;

rt::Shape& EmptySprite::graphics() {
    if (!graphics_) graphics_ = std::make_shared<rt::Shape>();
    // dispose detaches the shape with the other children but keeps it, so a reused sprite attaches
    // it again at the bottom.
    if (graphics_->parent() != this) addChildAt(graphics_, 0);
    return *graphics_;
}

void EmptySprite::dispose() {
    removeChildren();
    if (graphics_) graphics_->clear();
    maskRect.reset();
    visible = true;
    x = y = 0;
    scaleX = scaleY = 1;
    rotation = 0;
    alpha = 1;
    UIUtil::open(*this);
    auto keep = self();  // the parent may hold the last reference
    removeFromParent();
    ObjectPool::disposeObject(keep);
}

}  // namespace shell
