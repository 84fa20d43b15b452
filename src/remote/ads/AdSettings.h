#pragma once
#include <string>

namespace remote {

// Where house ads come from and how large they are drawn. `server` is the base URL of the
// operator's house-ad folder (ads_url of kelvanto.conf, --ads-url, KV_ADS_URL); empty, the ad clients behave as a
// device without ad support. Sizes are in density-independent pixels of the display root.
struct AdSettings {
    std::string server;
    // "baidu" banners: the IAB leaderboard on 4:3 screens, the standard phone banner otherwise.
    int baiduIabWidth = 728, baiduIabHeight = 90;
    int baiduWidth = 320, baiduHeight = 50;
    // "gdt" banners (fixed by the network).
    int gdtTabletWidth = 468, gdtTabletHeight = 60;
    int gdtWidth = 320, gdtHeight = 50;
    // An interstitial picture is fitted into this share of the display root, keeping its shape.
    float interstitialShare = 0.84f;
    long requestTimeoutMs = 10000;
    // A failed interstitial is cached again after this wait, doubled after each further failure.
    int retryFirstMs = 30000, retryMaxMs = 30 * 60 * 1000;

    static AdSettings current();
};

}  // namespace remote
