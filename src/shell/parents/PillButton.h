#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Container.h"

namespace rt { class Shape; class TextField; }

namespace shell {

// A rounded button drawn from code with a label: a tap calls the handler. Disabled it is at alpha
// 0.5 and takes no taps; selected it is drawn in its selected colour (a switch or a choice).
class PillButton : public rt::Container {
public:
    PillButton(const std::string& name, const std::string& label, float w, float h, std::uint32_t fill,
               float textSize = 28);
    ~PillButton() override;
    std::string className() const override { return "PillButton"; }

    std::function<void()> onTap;
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void setSelected(bool on, std::uint32_t selectedFill);
    bool selected() const { return selected_; }
    void setLabel(const std::string& text);
    std::string label() const;
    float width() const { return w_; }
    float height() const { return h_; }

private:
    void draw(std::uint32_t fill);
    std::shared_ptr<rt::Shape> shape_;
    std::shared_ptr<rt::TextField> text_;
    float w_, h_;
    std::uint32_t fill_;
    bool enabled_ = true, selected_ = false;
};

}  // namespace shell
