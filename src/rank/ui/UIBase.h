#pragma once
#include <any>
#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/Container.h"

namespace rt { class Clip; }

namespace rank {

// The leaderboard client's skin-bound element: a container holding one skin clip (made from a
// library symbol; an unknown or empty name gives an empty clip). Elements come from and go back
// to the overlay's object pool, so `data` is reinterpreted each time it is set.
class UIBase : public rt::Container {
public:
    explicit UIBase(const std::string& skinClass = "");
    explicit UIBase(std::shared_ptr<rt::Container> skin);
    ~UIBase() override;
    std::string className() const override { return "rank::UIBase"; }

    const std::shared_ptr<rt::Container>& skin() const { return skin_; }
    std::shared_ptr<rt::Clip> mc() const;
    // Replaces the skin; the element's position, rotation and scale stay.
    void setSkin(std::shared_ptr<rt::Container> skin);
    template <class T>
    std::shared_ptr<T> skinChild(const std::string& childName) const {
        return skin_ ? std::dynamic_pointer_cast<T>(skin_->findByName(childName)) : nullptr;
    }

    const std::any& data() const { return data_; }
    virtual void setData(std::any data) { data_ = std::move(data); }
    bool selected() const { return selected_; }
    virtual void setSelected(bool v) { selected_ = v; }

    // Taken from the pool for a new showing.
    virtual void shown() { inPool_ = false; }
    // Off the display and back into the overlay's pool (once per showing).
    virtual void dispose();
    bool inPool() const { return inPool_; }
    // Once: the element is done for; its delays are cleared and its skin leaves its parent.
    virtual void destory();
    bool destored() const { return destored_; }

protected:
    rt::TimerScope timers_;
    rt::TimerHandle delay_;
    std::any data_;
    bool selected_ = false;
    bool destored_ = false;
    bool inPool_ = false;
    std::shared_ptr<rt::Container> skin_;
};

}  // namespace rank
