#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/util/ObjectCache.h"
#include "core/Single.h"

namespace rt { class Container; }

namespace shell {

class BoxBase;
class UIBase;

// Shows boxes one at a time over a dim layer, queueing further requests (first in, first out),
// and blocks the screen manager's back handling while a box is open.
class BoxManager : public core::Single<BoxManager> {
public:
    BoxManager();
    ~BoxManager();

    // Binds a box class (kind "box") to its factory; see LoadUIManager.
    static bool bindBox(const std::string& cls, std::function<std::shared_ptr<UIBase>()> factory);

    void setLayers(const std::shared_ptr<rt::Container>& blackLayer, const std::shared_ptr<rt::Container>& container);
    std::shared_ptr<rt::Container> container() const { return container_.lock(); }
    std::shared_ptr<rt::Container> blackLayer() const { return black_.lock(); }

    std::shared_ptr<BoxBase> box;
    ObjectCache oc;
    bool boxIsShow() const { return static_cast<bool>(box); }
    std::size_t queued() const { return queue_.size(); }

    void showBox(const ShowBoxEventVO& vo);
    void closeBox();
    // The shown box's dim over the whole display root again (after the root was fitted anew).
    void fitDim();

private:
    void tryShow();
    void onClosed();
    std::weak_ptr<rt::Container> container_, black_;
    std::deque<ShowBoxEventVO> queue_;
    rt::ListenerId closeId_ = 0;
};

}  // namespace shell
