#pragma once
#include <functional>
#include <memory>
#include <string>

#include "remote/ads/AdButton.h"
#include "runtime/BitmapData.h"
#include "runtime/Container.h"

namespace remote {

// A house interstitial over the whole display root: a dim backdrop that takes every touch, the
// picture fitted into the middle in a rounded frame, the "广告" label and a close button. A tap on
// the picture opens its link through the runtime's opener (http and https only).
class InterstitialView : public rt::Container {
public:
    InterstitialView(std::shared_ptr<rt::BitmapData> picture, std::string link, int stageWidth, int stageHeight,
                     float share, std::function<void()> onClose);
    std::string className() const override { return "InterstitialView"; }
    // Where the picture was drawn (display-root pixels).
    float pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;
    static constexpr float CLOSE_MARGIN = 10;  // the close button from the screen's corner, at the interface scale

private:
    std::string link_;
    std::unique_ptr<AdButton> close_;
};

}  // namespace remote
