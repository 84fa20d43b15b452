#pragma once
#include "shell/util/Singletons.h"

namespace remote {

// Banner and interstitial facade. No ad network client is wired in yet, so nothing is set up and
// every request does nothing, as when advertising is switched off.
class AdvertisementManager : public shell::Single<AdvertisementManager> {
public:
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
