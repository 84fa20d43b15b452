#pragma once
#include <functional>
#include <memory>
#include <string>

#include "shell/display/ui/UIBase.h"

namespace rt { class Bitmap; class Shape; class TextField; }

namespace shell {

class TouchScreenButton;

// The share sheet drawn by the native share layer: a dimmed backdrop over the whole screen and a
// card with the title, the picture, the text and a close button (skin `share_sheet`).
class ShareSheet : public UIBase {
public:
    static constexpr const char* SKIN = "share_sheet";
    // The picture's frame on the card, centred on the card's origin.
    static constexpr float PIC_WIDTH = 400, PIC_HEIGHT = 300;
    static constexpr float CARD_WIDTH = 660, CARD_HEIGHT = 600;
    ShareSheet();
    ~ShareSheet() override;
    std::string className() const override { return "ShareSheet"; }

    std::shared_ptr<rt::Shape> backdrop;
    std::shared_ptr<rt::DisplayObject> card;
    std::shared_ptr<rt::TextField> title_txt;
    std::shared_ptr<rt::TextField> text_txt;
    std::shared_ptr<TouchScreenButton> close_btn;
    std::shared_ptr<rt::Bitmap> picture;
    std::function<void()> onClose;

    // The backdrop over the whole display root, the letterbox's bands included, once on it.
    void fitBackdrop();
    void setRequest(const std::string& file, const std::string& title, const std::string& text);
    void destory() override;
};

}  // namespace shell
