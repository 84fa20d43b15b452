#pragma once
#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/Container.h"

namespace remote {

// A house banner strip: the picture stretched to the banner size in a thin rounded frame, with a
// small "广告" label; a tap opens its link through the runtime's opener (http and https only).
class BannerView : public rt::Container {
public:
    BannerView(std::shared_ptr<rt::BitmapData> picture, std::string link, float width, float height, float ui);
    std::string className() const override { return "BannerView"; }
    // Puts the strip on a 3 x 3 grid of the display root: 2 top centre, 8 bottom centre.
    void place(int position, int stageWidth, int stageHeight);
    const float bannerWidth, bannerHeight;
    int position = 0;

private:
    std::string link_;
    float ui_;
};

}  // namespace remote
