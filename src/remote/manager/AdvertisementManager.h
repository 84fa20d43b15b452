#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Single.h"
#include "remote/ads/AdNetworkClient.h"
#include "runtime/Clock.h"

namespace remote {

// Banner and interstitial facade over the two ad network clients chosen by the online parameters:
// key groups, a preloaded interstitial, chance tests, gaps and the banner refresh count.
// `onInited` is the notification that the clients are set up; the shell sets it at start to send
// MyEvent::ADS_INITED on its bus.
class AdvertisementManager : public core::Single<AdvertisementManager> {
public:
    static constexpr const char* TYPE_BAIDU = "baidu";
    static constexpr const char* TYPE_GDT = "gdt";
    static constexpr int BANNER_REFRESH_EVERY = 4;

    std::function<void()> onInited;

    void init();
    void showBanner(int pro = 100, bool isTop = false);
    void hideBanner();
    void showInterstitial(int pro = 100);
    bool hasInit() const { return hasInit_; }

    bool isShowBanner = false;
    bool bannerEnabled = true;
    bool fullAdEnabled = true;
    int showCount = 0;

    AdNetworkClient* client(const std::string& network) const;
    // The wait before the next caching after a failed interstitial (0: none pending).
    int retryDelay() const { return retryMs_; }
    // Settings the clients are made with (tests set them before init).
    AdSettings settings = AdSettings::current();

    // What the screens asked for, for the debug console and tests.
    int bannerRequests = 0;
    int bannerHides = 0;
    bool lastBannerTop = false;
    int interstitialRequests = 0;
    int lastInterstitialPro = -1;

private:
    bool hasInit_ = false;
    std::unique_ptr<AdNetworkClient> baidu_, gdt_;
    rt::TimerScope timers_;
    rt::TimerHandle retry_;
    int retryMs_ = 0;
    void listen(AdNetworkClient& c);
    void cacheAfterFailure();
    AdNetworkClient* fullClient() const;
};

}  // namespace remote
