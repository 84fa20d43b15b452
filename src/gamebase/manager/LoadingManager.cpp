/*
 * Shows a single loading indicator with a dim rectangle and feeds it progress while it is up. The
 * first show event takes a Loading from the pool, places it and adds the dim; later ones only pass
 * on new numbers. hide disposes of the indicator and detaches the dim, and detach unsubscribes
 * before calling it.
 */
#include "gamebase/manager/LoadingManager.h"

#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ShowLoadingVO.h"
#include "gamebase/utils/DrawShape.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/vo/AppVO.h"

namespace gamebase {

void LoadingManager::attach() {
    auto hub = GameEventDispatcher::I();
    std::weak_ptr<LoadingManager> w = weak_from_this();
    hub->addListener(GameEvent::SHOW_LOADING, [w](GameEvent& e) { if (auto s = w.lock()) s->show(e); }, this);
    hub->addListener(GameEvent::HIDE_LOADING, [w](GameEvent&) { if (auto s = w.lock()) s->hide(); }, this);
}

void LoadingManager::detach() {
    if (auto h = GameEventDispatcher::peek()) h->removeListenersOf(this);
    hide();
}

void LoadingManager::show(GameEvent& e) {
    // An event without this payload still brings up the indicator, centred and without numbers.
    auto vo = std::any_cast<ShowLoadingVO>(&e.data);
    std::any data;
    std::optional<rt::Point> position;
    if (vo) {
        // The any now holds a vector, for example {512, 2048}. GameEvent::carries does not probe
        // that type, so even an empty vector counts as data.
        if (vo->data) data = *vo->data;
        position = vo->position;
    }
    if (loading_) {
        loading_->setData(data);  // only the numbers change; the indicator stays where it is
        return;
    }
    loading_ = GameObjectPool::getObject<Loading>();
    loading_->setPosition(position.value_or(AppVO::CENTER_POINT()));
    if (GameEvent::carries(data)) loading_->setData(data);
    if (container) container->addChild(loading_->content());
    if (!dim_) {
        dim_ = std::make_shared<rt::Shape>();
        dim_->name = "loading_dim";
        DrawShape::drawRectangle(*dim_, 0, 0, static_cast<float>(AppVO::STAGE_WIDTH),
                                 static_cast<float>(AppVO::STAGE_HEIGHT), 0.2f, 0x000000);
    }
    if (blackLayer) blackLayer->addChild(dim_);
}

void LoadingManager::hide() {
    if (loading_) {
        auto l = std::move(loading_);
        loading_.reset();
        l->dispose();
    }
    if (dim_) dim_->removeFromParent();
}

}  // namespace gamebase
