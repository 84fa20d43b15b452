#include "remote/ads/InterstitialView.h"

#include <algorithm>
#include <cmath>

#include "core/GrownUpCheck.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Bitmap.h"
#include "runtime/Device.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"

namespace remote {

namespace {
constexpr std::uint32_t OUTLINE = 0x3b2a1a, CREAM = 0xfffaf0, SUN = 0xffcc33;
}

InterstitialView::InterstitialView(std::shared_ptr<rt::BitmapData> picture, std::string link, int stageWidth,
                                   int stageHeight, float share, std::function<void()> onClose)
    : link_(std::move(link)) {
    name = "InterstitialView";
    const float sw = static_cast<float>(stageWidth), sh = static_cast<float>(stageHeight);
    // Interface pieces grow with the screen like the promotion box's button.
    const float ui = std::max(1.0f, std::round(std::max(sw / 854.0f, sh / 640.0f) * 10.0f) / 10.0f);

    auto dim = std::make_shared<rt::Shape>();
    dim->name = "dim";
    dim->fillRect(0, 0, sw, sh, OUTLINE, 0.62f);
    addChild(dim);

    const float pw = static_cast<float>(picture->width()), ph = static_cast<float>(picture->height());
    const float k = std::min(sw * share / pw, sh * share / ph);
    pictureWidth = pw * k;
    pictureHeight = ph * k;
    pictureX = (sw - pictureWidth) / 2;
    pictureY = (sh - pictureHeight) / 2;

    const float border = 10 * ui, line = 4 * ui, r = 22 * ui;
    auto frame = std::make_shared<rt::Shape>();
    frame->name = "frame";
    frame->fillRoundRect(pictureX - border - line, pictureY - border - line + 6 * ui, pictureWidth + 2 * (border + line),
                         pictureHeight + 2 * (border + line), r + line, OUTLINE, 0.3f);
    frame->fillRoundRect(pictureX - border - line, pictureY - border - line, pictureWidth + 2 * (border + line),
                         pictureHeight + 2 * (border + line), r + line, OUTLINE);
    frame->fillRoundRect(pictureX - border, pictureY - border, pictureWidth + 2 * border, pictureHeight + 2 * border, r,
                         SUN);
    frame->fillRoundRect(pictureX - border / 2, pictureY - border / 2, pictureWidth + border, pictureHeight + border,
                         r * 0.6f, CREAM);
    addChild(frame);

    auto holder = std::make_shared<rt::Container>();
    holder->name = "picture";
    auto bmp = std::make_shared<rt::Bitmap>(std::move(picture));
    bmp->smoothing = true;
    bmp->x = pictureX;
    bmp->y = pictureY;
    bmp->scaleX = bmp->scaleY = k;
    holder->addChild(bmp);
    // The whole picture is the link, transparent pixels included.
    auto hit = std::make_shared<rt::Shape>();
    hit->fillRect(pictureX, pictureY, pictureWidth, pictureHeight, 0xffffff, 0.001f);
    holder->addChild(hit);
    holder->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (link_.empty() || link_ == "null") return;
        // A link out of the app opens only after the grown-up check.
        core::GrownUpCheck::I().request([link = link_] {
            if (rt::Runtime::exists()) rt::Runtime::current().device().openURL(link);
        });
    }, false, 0, this);
    addChild(holder);

    auto label = rt::Runtime::current().art().create("remote.ad_label");
    label->name = "ad_label";
    label->scaleX = label->scaleY = ui;
    label->x = pictureX + 8 * ui;
    label->y = pictureY + 8 * ui;
    label->mouseEnabled = false;
    label->mouseChildren = false;
    addChild(label);

    close_ = std::make_unique<AdButton>("remote.ad_close_btn", std::move(onClose));
    auto& btn = close_->clip();
    btn->scaleX = btn->scaleY = ui;
    addChild(btn);
    // In the screen's top left corner, whatever the picture's shape: the map keeps that corner free
    // of buildings and buttons on every device kind (its gear and the top row stand to the right),
    // so the finger that closes the ad never meant a building, and one meant for a building never
    // closes it.
    const rt::Rect b = btn->getBounds(this);
    btn->x += CLOSE_MARGIN * ui - b.x;
    btn->y += CLOSE_MARGIN * ui - b.y;
}

}  // namespace remote
