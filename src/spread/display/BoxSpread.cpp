/*
 * Shows one promotion picture fitted to the stage and reports what becomes of it through
 * SpreadManager. setData hides the box and starts the loader, whose callbacks lead to loaded,
 * which lays out and reveals the box, or to failed, which has the manager take it down. On failure
 * and on closing, hide runs before the event goes out, so listeners find the box already removed.
 */
#include "spread/display/BoxSpread.h"

#include <algorithm>
#include <cmath>

#include "core/GrownUpCheck.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Device.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "spread/SpreadManager.h"
#include "spread/event/SpreadEvent.h"

namespace spread {

float BoxSpread::btnScaleFor(int w, int h) {
    const double s = std::max(static_cast<double>(w) / 854.0, static_cast<double>(h) / 640.0);
    // Rounded to one decimal and never below 1: a 1000 by 640 stage gives 1.17, so 1.2.
    return static_cast<float>(std::max(1.0, std::round(s * 10.0) / 10.0));
}

BoxSpread::BoxSpread(int w, int h)
    : SpreadElement(std::make_shared<rt::Container>()), stageWidth(w), stageHeight(h), btnScale(btnScaleFor(w, h)) {
    skin->name = "BoxSpread";
    loader = std::make_shared<ImageLoader>();
    loader->center = false;
    loader->onComplete = [this] { loaded(); };
    loader->onClose = [this] { failed(); };
    addChild(loader);
    close_btn = rt::Runtime::current().art().create("spread_close_btn");
    close_btn->name = "close_btn";
    close_btn->gotoAndStop(1);
    addChild(close_btn);
    // The listeners hold a raw pointer because a shared one, stored inside the button itself,
    // would keep the button alive for good.
    auto* b = close_btn.get();
    close_btn->addEventListener(rt::PointerEvent::MOUSE_DOWN, [b](rt::Event&) { b->gotoAndStop(2); }, false, 0, this);
    for (const char* up : {rt::PointerEvent::MOUSE_UP, rt::PointerEvent::RELEASE_OUTSIDE, rt::PointerEvent::MOUSE_OUT})
        close_btn->addEventListener(up, [b](rt::Event&) { b->gotoAndStop(1); }, false, 0, this);
    close_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { tapped(true); }, false, 0, this);
    loader->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { tapped(false); }, false, 0, this);
}

BoxSpread::~BoxSpread() {
    // The button and the loader are shared and may outlive this box, so listeners that capture it
    // must go first.
    close_btn->removeEventListenersOf(this);
    loader->removeEventListenersOf(this);
}

void BoxSpread::setData(const SpreadVO& entry) {
    vo = entry;
    // Hidden before the load starts, so the previous picture is not seen and taps are ignored
    // until loaded has placed the new one.
    setVisible(false);
    loader->load(vo.imgUrl);
}

void BoxSpread::loaded() {
    const float pw = static_cast<float>(loader->bitmapWidth), ph = static_cast<float>(loader->bitmapHeight);
    if (pw <= 0 || ph <= 0) return failed();
    const float sw = static_cast<float>(stageWidth), sh = static_cast<float>(stageHeight);
    // The smaller ratio keeps the whole picture visible: 400 by 200 on an 800 by 600 stage gives
    // 2, so it is drawn 800 by 400 with y at 100.
    const float k = std::min(sw / pw, sh / ph);
    loader->scaleX = loader->scaleY = k;
    loader->x = (sw - pw * k) / 2;
    loader->y = (sh - ph * k) / 2;
    close_btn->scaleX = close_btn->scaleY = btnScale;
    close_btn->x = loader->x + pw * k - 30 * btnScale;
    close_btn->y = loader->y + 30 * btnScale;
    setVisible(true);
    SpreadEvent e(SpreadEvent::SHOW_IMAGE_SUCCESS);
    SpreadManager::I().dispatchEvent(e);
}

void BoxSpread::failed() {
    setVisible(true);
    SpreadManager::I().hide();
    SpreadEvent e(SpreadEvent::LOAD_IMAGE_ERROR);
    SpreadManager::I().dispatchEvent(e);
}

void BoxSpread::tapped(bool onClose) {
    if (!visible()) return;
    if (onClose) {
        SpreadManager::I().hide();
        SpreadEvent e(SpreadEvent::CLOSE_IMAGE);
        SpreadManager::I().dispatchEvent(e);
        return;
    }
    // An empty link or the text "null" opens nothing. The link is copied into the callback, which
    // therefore does not depend on this box still existing.
    if (!vo.gameUrl.empty() && vo.gameUrl != "null")
        // A link out of the app opens only after the grown-up check; http and https only.
        core::GrownUpCheck::I().request([url = vo.gameUrl] {
            if (rt::Runtime::exists()) rt::Runtime::current().device().openURL(url);
        });
    // Sent whether or not a link was opened.
    SpreadEvent e(SpreadEvent::CLICK_IMAGE);
    SpreadManager::I().dispatchEvent(e);
}

void BoxSpread::destory() {
    if (destored) return;
    // Cleared first, so a load that ends later has no way back into this box.
    loader->onComplete = loader->onClose = {};
    SpreadElement::destory();
}

}  // namespace spread
