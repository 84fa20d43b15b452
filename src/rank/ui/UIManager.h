#pragma once
#include <any>
#include <memory>
#include <string>

#include "core/Single.h"
#include "rank/protocol/ObjectPool.h"
#include "rank/ui/UIBoxBase.h"

namespace rt { class Container; class Stage; }

namespace rank {

class Black;
class UILoading;
class UITips;

// The leaderboard's overlays on the display root, above the scaled app: five layers (box dimming,
// box, loading blocker, loading, tips) with at most one box, one loading indicator and one tip.
// Owns the overlay's object pool, from which every element is taken.
class UIManager : public core::Single<UIManager> {
public:
    ~UIManager();
    ObjectPool pool;

    void init(const std::shared_ptr<rt::Stage>& stage);
    // min(stage width, stage height) / 640, on the stage size the manager keeps.
    float fitScale() const;
    float stageWidth() const;
    float stageHeight() const;

    template <class T>
    std::shared_ptr<T> showBox(std::any data = {}) {
        hideBox();
        dim();
        auto b = pool.getObject<T>();
        place(b, std::move(data));
        return b;
    }
    void hideBox();
    void showTips(const std::string& msg);
    void showLoading(bool mouseEnabled = false);
    void hideLoading();

    const std::shared_ptr<UIBoxBase>& box() const { return box_; }
    const std::shared_ptr<UILoading>& loading() const { return loading_; }
    const std::shared_ptr<UITips>& tips() const { return tips_; }
    bool dimmed() const { return boxBlack_ != nullptr; }
    bool blocked() const { return loadingBlack_ != nullptr; }

    std::shared_ptr<rt::Container> boxBlackLayer, boxLayer, loadingBlackLayer, loadingLayer, tipsLayer;

    // A tip that ended its fade leaves.
    void tipsDone(const UITips* t);

private:
    std::shared_ptr<Black> black(float alpha);
    void dim();
    void place(const std::shared_ptr<UIBoxBase>& b, std::any data);
    void centre(rt::DisplayObject& o) const;

    std::weak_ptr<rt::Stage> stage_;
    std::shared_ptr<UIBoxBase> box_;
    std::shared_ptr<Black> boxBlack_, loadingBlack_;
    std::shared_ptr<UILoading> loading_;
    std::shared_ptr<UITips> tips_;
};

}  // namespace rank
