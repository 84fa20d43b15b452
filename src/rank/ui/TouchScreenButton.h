#pragma once
#include <functional>
#include <memory>

#include "runtime/EventDispatcher.h"

namespace rt { class Container; class Clip; }

namespace rank {

// A button on a skin clip in place: frame 1 up, 2 pressed, 3 disabled or selected (a missing frame
// shows frame 1); the clip's children take no touches. onClick runs on the platform's click.
class TouchScreenButton {
public:
    explicit TouchScreenButton(std::shared_ptr<rt::Container> skin);
    ~TouchScreenButton();
    TouchScreenButton(const TouchScreenButton&) = delete;
    TouchScreenButton& operator=(const TouchScreenButton&) = delete;

    std::function<void()> onClick;
    const std::shared_ptr<rt::Container>& skin() const { return skin_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool selected() const { return selected_; }
    void setSelected(bool v);

private:
    void showFrame(int frame);
    void up();
    std::shared_ptr<rt::Container> skin_;
    bool enabled_ = true, selected_ = false;
};

}  // namespace rank
