#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "remote/ads/AdSettings.h"
#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/HttpClient.h"

namespace remote {

class BannerView;
class InterstitialView;

// One ad network ("baidu" or "gdt") as house ads from the operator's server. A request carries only
// the key group: GET <server>/<network>/<key group>.json, an index naming a picture (a path inside
// the same folder) and a link per slot ("interstitial", "banner"); then GET of the picture, within
// the picture limits. Without a server this is a device without ad support: never ready, no
// events, no request. Failure events arrive from the frame loop, never inside the call that asked.
class AdNetworkClient {
public:
    AdNetworkClient(std::string network, AdSettings settings = AdSettings::current());
    ~AdNetworkClient();
    AdNetworkClient(const AdNetworkClient&) = delete;
    AdNetworkClient& operator=(const AdNetworkClient&) = delete;

    const std::string network;
    bool supported() const { return !settings_.server.empty(); }
    const AdSettings& settings() const { return settings_; }

    void setKeys(std::vector<std::string> keys) { keys_ = std::move(keys); }
    const std::vector<std::string>& keys() const { return keys_; }
    // The key group as sent: the fields joined by "_", empty fields at the end left out.
    std::string keyGroup() const;
    // An index answer's picture path and link for `slot`; false (with why) when it names no usable
    // picture. A link that is not http/https is dropped.
    static bool readIndex(const std::string& body, const std::string& slot, std::string& image, std::string& link,
                          std::string& why);

    void cacheInterstitial();  // nothing while one is loading or ready
    bool isInterstitialReady() const { return readyPicture_ != nullptr; }
    void showInterstitial();   // nothing unless ready
    void showBanner(int width, int height, int position);
    void hideBanner();

    std::function<void()> onInterstitialDismissed;
    std::function<void()> onInterstitialFailed;
    std::function<void()> onInterstitialLoaded;

    // What happened, for the debug console and tests.
    int requests = 0;  // HTTP requests started
    bool interstitialLoading() const { return fullLoading_; }
    std::shared_ptr<InterstitialView> interstitialView() const { return interstitial_; }
    std::shared_ptr<BannerView> bannerView() const { return banner_; }

private:
    struct Slot;
    using Got = std::function<void(std::shared_ptr<rt::BitmapData>, std::string link)>;
    using Failed = std::function<void(const std::string& why)>;
    void load(const std::string& slot, Got got, Failed failed);
    void failFull(const std::string& why);
    void dismiss();
    void placeBanner();

    AdSettings settings_;
    std::vector<std::string> keys_;
    rt::TimerScope timers_;
    // interstitial
    bool fullLoading_ = false;
    rt::HttpClient::TransferHandle fullIndex_, fullPicture_;
    std::shared_ptr<rt::BitmapData> readyPicture_;
    std::string readyLink_;
    std::shared_ptr<InterstitialView> interstitial_;
    // banner
    bool bannerWanted_ = false, bannerLoading_ = false;
    int bannerW_ = 0, bannerH_ = 0, bannerPos_ = 8;
    double bannerRetryAt_ = 0;
    int bannerBackoff_ = 0;
    rt::HttpClient::TransferHandle bannerIndex_, bannerPicture_;
    std::shared_ptr<rt::BitmapData> bannerPicture;
    std::string bannerLink_;
    std::shared_ptr<BannerView> banner_;
};

}  // namespace remote
