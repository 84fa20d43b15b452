#pragma once
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"

namespace shell {

class EmptySprite;
class TouchScreenButton;

// Base of boxes: modal panels shown one at a time by the box manager. A skin child `close_btn`
// closes the box. A box reports its closing on itself: "关闭子窗口", then "关闭窗口".
class BoxBase : public UIBase {
public:
    static constexpr const char* CLOSE_BOX = "关闭窗口";
    static constexpr const char* CLOSE_SUB_BOX = "关闭子窗口";

    explicit BoxBase(const std::string& symbol);
    explicit BoxBase(std::shared_ptr<rt::DisplayObject> skin);
    ~BoxBase() override;
    std::string className() const override { return "BoxBase"; }

    std::shared_ptr<TouchScreenButton> close_btn;
    std::shared_ptr<EmptySprite> black;  // the dim rectangle, while shown

    virtual void close();
    virtual void showBoxEffect() {}
    void reset();
    // Off the display and back into the box cache.
    void dispose() override;
    void destory() override;

private:
    void bindClose();
};

}  // namespace shell
