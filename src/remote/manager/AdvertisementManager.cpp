#include "remote/manager/AdvertisementManager.h"

namespace remote {

void AdvertisementManager::init() {}

void AdvertisementManager::showBanner(int, bool isTop) {
    ++bannerRequests;
    lastBannerTop = isTop;
}

void AdvertisementManager::hideBanner() { ++bannerHides; }

void AdvertisementManager::showInterstitial(int pro) {
    ++interstitialRequests;
    lastInterstitialPro = pro;
}

}  // namespace remote
