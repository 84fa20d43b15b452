/*
 * Runs a timed fade on a pooled effect: startEffect schedules the tween for type 3, and its
 * completion calls dispose, which resets alpha, scale, clip and shield so the object can be shown
 * again.
 */
#include "shell/display/effect/AEffect.h"

#include "runtime/Clip.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/UIUtil.h"

namespace shell {

AEffect::AEffect(const std::string& symbol) : UIBase(symbol) { UIUtil::close(*this); }

AEffect::~AEffect() { rt::Tween::killTweensOf(this); }

void AEffect::startEffect(int type) {
    if (type != 3) return;
    alpha = 1;
    rt::Tween::killTweensOf(this);
    rt::TweenVars v;
    v.alpha = 0;
    v.delay = SHOW_SECONDS;
    v.onComplete = [this] { dispose(); };
    rt::Tween::to(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), FADE_SECONDS, std::move(v));
}

void AEffect::dispose() {
    rt::Tween::killTweensOf(this);
    setUseUpdate(false);
    alpha = 1;
    scaleX = scaleY = 1;
    if (auto clip = mc()) clip->stop();
    if (black) {
        // Moved out first, so the member is already empty while the shield is being disposed.
        auto b = std::move(black);
        black.reset();
        b->dispose();
    }
    auto keep = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    removeFromParent();
    ObjectPool::disposeObject(keep);
}

}  // namespace shell
