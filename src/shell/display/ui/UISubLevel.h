#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"

namespace rt { class Shape; }

namespace shell {

class TouchScreenButton;

// Base of full screens, shown one at a time by the screen manager. A skin child `back_btn` sends
// "返回上一个界面" when tapped. Screens appear and go without transitions, whatever the show type.
class UISubLevel : public UIBase {
public:
    explicit UISubLevel(const std::string& symbol);
    explicit UISubLevel(std::shared_ptr<rt::DisplayObject> skin);
    ~UISubLevel() override;
    std::string className() const override { return "UISubLevel"; }

    std::shared_ptr<TouchScreenButton> back_btn;

    virtual void show(int showType, std::function<void()> callBack);
    virtual void hide();
    virtual void doHide(int /*hideType*/) {}
    // Off the display and back into the screen cache.
    void dispose() override;
    void destory() override;

    // Map screens get the top banner; every other screen hides it.
    virtual bool isMapScreen() const { return false; }
    // Extends the screen's background over the whole display root (UIUtil::stageArea), so the
    // bands the root's letterbox leaves beside the design show it; when shown and after a resize.
    virtual void fitBackdrop() {}

protected:
    // For a screen whose background runs top to bottom: redraws the backdrop (below everything,
    // taking no presses) over what the display root shows outside the design, `above` and `below` it
    // in one colour each and beside it in `stripes` rows from the top, row i in stripe(i).
    void fillBackdrop(std::uint32_t above, std::uint32_t below, int stripes,
                      const std::function<std::uint32_t(int)>& stripe);

private:
    void bindBack();
    std::shared_ptr<rt::Shape> backdrop_;
};

}  // namespace shell
