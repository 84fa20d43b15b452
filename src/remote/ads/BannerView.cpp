/*
 * Builds the banner as a stack of children: frame, stretched picture, touch surface and label, in
 * that order from back to front. One click listener on the whole strip asks for the grown-up check
 * and then opens the link. The owner calls place() after construction to position it.
 */
#include "remote/ads/BannerView.h"

#include "core/GrownUpCheck.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Bitmap.h"
#include "runtime/Device.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"

namespace remote {

BannerView::BannerView(std::shared_ptr<rt::BitmapData> picture, std::string link, float width, float height, float ui)
    : bannerWidth(width), bannerHeight(height), link_(std::move(link)), ui_(ui) {
    name = "BannerView";
    const float line = 3 * ui;
    auto frame = std::make_shared<rt::Shape>();
    frame->fillRoundRect(-line, -line, width + 2 * line, height + 2 * line, 10 * ui + line, 0x3b2a1a);
    frame->fillRoundRect(0, 0, width, height, 10 * ui, 0xfffaf0);
    addChild(frame);
    // Read before the picture is moved into the bitmap below.
    const float pw = static_cast<float>(picture->width()), ph = static_cast<float>(picture->height());
    auto bmp = std::make_shared<rt::Bitmap>(std::move(picture));
    bmp->scaleX = width / pw;
    bmp->scaleY = height / ph;
    addChild(bmp);
    auto hit = std::make_shared<rt::Shape>();
    // Almost invisible, it makes the full rectangle tappable, transparent picture parts included.
    hit->fillRect(0, 0, width, height, 0xffffff, 0.001f);
    addChild(hit);
    auto label = rt::Runtime::current().art().create("remote.ad_label");
    label->name = "ad_label";
    label->scaleX = label->scaleY = ui * 0.6f;
    label->x = 4 * ui;
    label->y = 4 * ui;
    label->mouseEnabled = false;
    label->mouseChildren = false;
    addChild(label);
    addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        // The text "null" counts as no link.
        if (link_.empty() || link_ == "null") return;
        // A link out of the app opens only after the grown-up check.
        core::GrownUpCheck::I().request([link = link_] {
            if (rt::Runtime::exists()) rt::Runtime::current().device().openURL(link);
        });
    }, false, 0, this);
}

void BannerView::place(int pos, int stageWidth, int stageHeight) {
    position = pos;
    const float margin = 6 * ui_;
    x = (static_cast<float>(stageWidth) - bannerWidth) / 2;
    // Positions up to 3 go to the top and all others to the bottom: at scale 1, a 50 high banner
    // on a 640 high stage gets y = 584.
    y = pos <= 3 ? margin : static_cast<float>(stageHeight) - bannerHeight - margin;
}

}  // namespace remote
