// How the house banner looks at the interface scale of each design size, compared with stored
// references; and its "广告" label's word sits in the middle of its pill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <filesystem>

#include "RemoteFixture.h"
#include "remote/ads/BannerView.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/DisplayObject.h"
#include "support/PictureRef.h"

namespace {

struct Design {
    const char* name;
    int w, h;
    float ui;  // the ad layer's interface scale on that screen
};
void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

class AdPictures : public remotetest::RemoteFixture, public testing::WithParamInterface<Design> {};

// A flat picture keeps the reference about the frame and the label.
std::shared_ptr<rt::BitmapData> flat(int w, int h) { return std::make_shared<rt::BitmapData>(w, h, 0xff8fd3ff); }

TEST_P(AdPictures, TheBannerMatchesItsReference) {
    const Design d = GetParam();
    boot("android-tablet", d.w, d.h);
    auto banner = std::make_shared<remote::BannerView>(flat(728, 90), "https://example.org/ad", 728 * d.ui, 90 * d.ui, d.ui);
    rt::Container holder;  // the frame reaches past the banner's origin
    holder.addChild(banner);
    const rt::Rect r = banner->getBounds(&holder);
    rt::BitmapData pic(static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)), 0xffffffff);
    banner->x = -r.x;
    banner->y = -r.y;
    pic.draw(holder);
    EXPECT_TRUE(kvsupport::matchesReference(pic, std::filesystem::path(KV_REMOTE_REFS) / (std::string("banner_") + d.name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Designs, AdPictures,
                         testing::Values(Design{"1024x768", 1024, 768, 1.2f}, Design{"1136x640", 1136, 640, 1.3f},
                                         Design{"1920x1080", 1920, 1080, 2.2f}),
                         [](const testing::TestParamInfo<Design>& i) {
                             std::string n = i.param.name;
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return n;
                         });

// The rows of the label's white word, at a size where a pixel is a quarter of a design pixel: their
// middle is the pill's middle (the word once sat three pixels low).
TEST_F(AdPictures, TheLabelsWordIsCentredInItsPill) {
    boot();
    auto label = runtime->art().create("remote.ad_label");
    ASSERT_TRUE(label);
    constexpr float k = 4;
    rt::Container holder;  // a picture draws its object at the object's own place, so scale a holder
    holder.addChild(label);
    label->scaleX = label->scaleY = k;
    const rt::Rect r = label->getBounds(&holder);
    label->x = -r.x;
    label->y = -r.y;
    rt::BitmapData pic(static_cast<int>(r.width) + 1, static_cast<int>(r.height) + 1, 0xff000000);
    pic.draw(holder);
    int top = -1, bottom = -1;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const std::uint32_t v = pic.getPixel32(x, y);
            if (((v >> 16) & 255) > 245 && ((v >> 8) & 255) > 245 && (v & 255) > 245) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
    ASSERT_GE(top, 0) << "no white word drawn";
    const float pillMiddle = -r.y + 18 * k;  // the pill is 36 high from the symbol's origin
    EXPECT_NEAR((top + bottom) / 2.0f, pillMiddle, 1.5f * k) << "word rows " << top << ".." << bottom;
}

}  // namespace
