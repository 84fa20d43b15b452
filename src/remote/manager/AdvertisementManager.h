#pragma once
#include <functional>

#include "core/Single.h"

namespace remote {

// Banner and interstitial facade. No ad network client is wired in yet, so nothing is set up and
// every request does nothing, as when advertising is switched off. `onInited` is the notification
// that the clients are set up; the shell sets it at start to send MyEvent::ADS_INITED on its bus.
class AdvertisementManager : public core::Single<AdvertisementManager> {
public:
    std::function<void()> onInited;

    void init();
    void showBanner(int pro = 100, bool isTop = false);
    void hideBanner();
    void showInterstitial(int pro = 100);
    bool hasInit() const { return hasInit_; }
    // What the screens last asked for, for the debug console and tests.
    int bannerRequests = 0;
    int bannerHides = 0;
    bool lastBannerTop = false;
    int interstitialRequests = 0;
    int lastInterstitialPro = -1;

private:
    bool hasInit_ = false;
};

}  // namespace remote
