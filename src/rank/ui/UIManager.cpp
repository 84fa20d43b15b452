/*
 * Puts boxes, loading indicators and tips on the stage in five stacked layers. init builds the
 * layers; showing an element calls its shown(), centres it and adds it to its layer, and hiding it
 * clears the member before dispose(). The black rectangles behind boxes and blocking indicators go
 * along with CLOSE_TOUCH when they appear and OPEN_TOUCH when they go. Sizes come from RankManager
 * when it has positive ones, then from the stage, then from Const.
 */
#include "rank/ui/UIManager.h"

#include <algorithm>

#include "rank/event/RankEvent.h"
#include "rank/event/RankEventDispatcher.h"
#include "rank/manager/RankManager.h"
#include "rank/ui/Black.h"
#include "rank/ui/Const.h"
#include "rank/ui/UILoading.h"
#include "rank/ui/UITips.h"
#include "runtime/FontCache.h"
#include "runtime/Stage.h"

namespace rank {

UIManager::~UIManager() {
    for (auto* l : {&boxBlackLayer, &boxLayer, &loadingBlackLayer, &loadingLayer, &tipsLayer})
        if (*l) (*l)->removeFromParent();
}

void UIManager::init(const std::shared_ptr<rt::Stage>& stage) {
    stage_ = stage;
    // Calling init again takes the old layers, with whatever they hold, off the stage.
    for (auto* l : {&boxBlackLayer, &boxLayer, &loadingBlackLayer, &loadingLayer, &tipsLayer}) {
        if (*l) (*l)->removeFromParent();
        *l = std::make_shared<rt::Container>();
    }
    boxBlackLayer->name = "rank_boxBlackLayer";
    boxLayer->name = "rank_boxLayer";
    loadingBlackLayer->name = "rank_loadingBlackLayer";
    loadingLayer->name = "rank_loadingLayer";
    tipsLayer->name = "rank_tipsLayer";
    // Tips lie on top, so they must let touches through to the layers below.
    tipsLayer->mouseEnabled = false;
    tipsLayer->mouseChildren = false;
    // Without a stage the layers still exist, merely undisplayed.
    if (!stage) return;
    for (auto& l : {boxBlackLayer, boxLayer, loadingBlackLayer, loadingLayer, tipsLayer}) stage->addChild(l);
}

float UIManager::stageWidth() const {
    auto m = RankManager::peek();
    if (m && m->stageWidth() > 0) return static_cast<float>(m->stageWidth());
    auto s = stage_.lock();
    return s ? static_cast<float>(s->stageWidth()) : static_cast<float>(Const::UI_WIDTH);
}

float UIManager::stageHeight() const {
    auto m = RankManager::peek();
    if (m && m->stageHeight() > 0) return static_cast<float>(m->stageHeight());
    auto s = stage_.lock();
    return s ? static_cast<float>(s->stageHeight()) : static_cast<float>(Const::UI_HEIGHT);
}

float UIManager::fitScale() const {
    // The smaller ratio keeps the whole square visible: 1280 by 720 gives min(2, 1.125) = 1.125.
    return std::min(stageWidth() / Const::UI_WIDTH, stageHeight() / Const::UI_HEIGHT);
}

void UIManager::centre(rt::DisplayObject& o) const {
    o.x = stageWidth() / 2;
    o.y = stageHeight() / 2;
}

std::shared_ptr<Black> UIManager::black(float alpha) {
    const int w = static_cast<int>(stageWidth()), h = static_cast<int>(stageHeight());
    auto b = pool.getObject<Black>(w, h);
    b->resize(w, h);  // a pooled one may be of an earlier stage size
    b->alpha = alpha;
    return b;
}

void UIManager::dim() {
    // One black serves successive boxes until hideBox(), so CLOSE_TOUCH goes out once.
    if (boxBlack_) return;
    boxBlack_ = black(0.6f);
    if (boxBlackLayer) boxBlackLayer->addChild(boxBlack_);
    RankEventDispatcher::I().send(RankEvent::CLOSE_TOUCH);
}

void UIManager::place(const std::shared_ptr<UIBoxBase>& b, std::any data) {
    // Every box of the board shows or takes player names: the platform fetches their characters'
    // faces now where it has only the app's own (the browser), while the box comes in.
    rt::FontCache::shared().wantNames();
    box_ = b;
    b->shown();
    if (data.has_value()) b->setData(std::move(data));
    centre(*b);
    if (boxLayer) boxLayer->addChild(b);
}

void UIManager::hideBox() {
    // Moved out first, so a call back into hideBox() during dispose() finds no box left to
    // release.
    if (auto b = std::move(box_)) {
        box_.reset();
        b->dispose();
    }
    if (auto black = std::move(boxBlack_)) {
        boxBlack_.reset();
        black->dispose();
        RankEventDispatcher::I().send(RankEvent::OPEN_TOUCH);
    }
}

void UIManager::showTips(const std::string& msg) {
    // The old tip is released before the pool is asked for the next, so one tip shows at a time.
    if (auto old = std::move(tips_)) {
        tips_.reset();
        old->dispose();
    }
    auto t = pool.getObject<UITips>();
    tips_ = t;
    t->shown();
    t->setText(msg);
    centre(*t);
    if (tipsLayer) tipsLayer->addChild(t);
}

void UIManager::tipsDone(const UITips* t) {
    // A late report from a replaced tip must not drop the current one.
    if (tips_.get() == t) tips_.reset();
}

void UIManager::showLoading(bool mouseEnabled) {
    // The first call decides whether touches are blocked; later ones change nothing until
    // hideLoading().
    if (loading_) return;
    if (!mouseEnabled) {
        loadingBlack_ = black(0.0f);
        if (loadingBlackLayer) loadingBlackLayer->addChild(loadingBlack_);
        RankEventDispatcher::I().send(RankEvent::CLOSE_TOUCH);
    }
    loading_ = pool.getObject<UILoading>();
    loading_->shown();
    centre(*loading_);
    if (loadingLayer) loadingLayer->addChild(loading_);
}

void UIManager::hideLoading() {
    if (auto l = std::move(loading_)) {
        loading_.reset();
        l->dispose();
    }
    // Present only for a blocking indicator, so OPEN_TOUCH answers a CLOSE_TOUCH sent by
    // showLoading().
    if (auto black = std::move(loadingBlack_)) {
        loadingBlack_.reset();
        black->dispose();
        RankEventDispatcher::I().send(RankEvent::OPEN_TOUCH);
    }
}

}  // namespace rank
