/*
 * Builds a card from a skin over a dimmed backdrop and fills it with a title, a text and a picture
 * read from disk. The constructor finds the skin's parts, setRequest puts in the contents and can
 * be called again, and fitBackdrop resizes the dimming once the sheet has its place on the stage.
 * The close button only calls onClose; removing the sheet is left to whoever set that handler.
 */
#include "shell/mobileTool/share/ShareSheet.h"

#include <algorithm>

#include "runtime/Bitmap.h"
#include "runtime/ImageCodec.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

ShareSheet::ShareSheet() : UIBase(std::string(SKIN)) {
    // A press anywhere on the backdrop is the sheet's, never the game's below.
    backdrop = std::make_shared<rt::Shape>();
    backdrop->fillRect(0, 0, static_cast<float>(AppVO::STAGE_WIDTH), static_cast<float>(AppVO::STAGE_HEIGHT), 0x3b2a1a,
                       0.55f);
    // Index 0 puts the backdrop beneath the card, which would otherwise be dimmed too.
    addChildAt(backdrop, 0);
    card = content;
    if (content) {
        const rt::Point c = AppVO::CENTER_POINT();
        content->x = c.x;
        content->y = c.y;
        // The card is drawn for the tall design; on the wide ones it keeps a margin.
        const float fit = std::min({1.0f, (static_cast<float>(AppVO::STAGE_WIDTH) - 80) / CARD_WIDTH,
                                    (static_cast<float>(AppVO::STAGE_HEIGHT) - 80) / CARD_HEIGHT});
        // The card shrinks but never grows: at 1024 x 768 the ratios are 1.43 and 1.15, so 1 is
        // kept, while a height of 640 would give 560 / 600, about 0.93.
        content->scaleX = content->scaleY = fit;
    }
    title_txt = skinChildAs<rt::TextField>("title_txt");
    text_txt = skinChildAs<rt::TextField>("text_txt");
    close_btn = bindElement<TouchScreenButton>("close_btn");
    if (close_btn)
        close_btn->addEventListener(
            rt::PointerEvent::CLICK,
            [this](rt::Event&) {
                // Calls a copy, because closing the sheet clears onClose while the handler is
                // still running.
                if (auto f = onClose) f();
            },
            false, 0, this);
}

ShareSheet::~ShareSheet() {
    if (close_btn) close_btn->removeEventListenersOf(this);
}

void ShareSheet::setRequest(const std::string& file, const std::string& title, const std::string& text) {
    if (title_txt) title_txt->setText(title);
    if (text_txt) text_txt->setText(text);
    // The old picture goes before the new one is loaded, so a failed load leaves the frame empty
    // instead of showing the previous share.
    if (picture) picture->removeFromParent();
    picture.reset();
    auto bmd = file.empty() ? nullptr : rt::ImageCodec::loadFile(file);
    auto holder = std::dynamic_pointer_cast<rt::Container>(skinChild("pic_mc"));
    if (!bmd || !holder || bmd->width() <= 0 || bmd->height() <= 0) return;
    picture = std::make_shared<rt::Bitmap>(bmd);
    picture->name = "picture";
    // The picture fills its frame, cut to the frame's shape: a wide screen's picture leaves no
    // white bands.
    const float s = std::max(PIC_WIDTH / bmd->width(), PIC_HEIGHT / bmd->height());
    // Taking the larger ratio covers both sides: an 800 x 400 picture gives max(0.5, 0.75) = 0.75
    // and is drawn 600 x 300, centred on the holder's origin, and the mask cuts 100 off at the
    // left and right.
    picture->scaleX = picture->scaleY = s;
    picture->x = -bmd->width() * s / 2;
    picture->y = -bmd->height() * s / 2;
    holder->maskRect = rt::Rect{-PIC_WIDTH / 2, -PIC_HEIGHT / 2, PIC_WIDTH, PIC_HEIGHT};
    holder->addChild(picture);
}

void ShareSheet::fitBackdrop() {
    if (!backdrop) return;
    const rt::Rect r = UIUtil::stageArea(*this);
    backdrop->clear();
    backdrop->fillRect(r.x, r.y, r.width, r.height, 0x3b2a1a, 0.55f);
}

void ShareSheet::destory() {
    if (destoryed) return;
    if (close_btn) close_btn->removeEventListenersOf(this);
    onClose = nullptr;
    UIBase::destory();
}

}  // namespace shell
