/*
 * Passes the screens' banner and interstitial requests to the network clients that the remote
 * parameters name. init() builds those clients, hands them their keys and starts loading the first
 * interstitial; until it has got past its checks, the show and hide calls just record what was
 * asked. A show request then has to pass the house ads setting, a chance test and a gap flag that
 * a timer raises again. Interstitial loading follows the client's callbacks: a dismissal loads the
 * next one, a failure goes through a growing wait and a success ends that wait.
 */
#include "remote/manager/AdvertisementManager.h"

#include <algorithm>

#include "core/Chance.h"
#include "core/UserSettings.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Device.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace remote {

namespace {

// Splits at each '_' and pads with empty strings up to count, so the caller gets at least that
// many parts: "a_b" with count 4 gives "a", "b", "", "". Parts beyond count are kept.
std::vector<std::string> fields(const std::string& group, std::size_t count) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        auto at = group.find('_', from);
        out.push_back(group.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (out.size() < count) out.resize(count);
    return out;
}

// Works on the longer side over the shorter, so both orientations agree: 768x1024 gives 1.333 and
// true, 640x1136 gives 1.775 and false.
bool fourByThree() {
    auto& st = rt::Runtime::current().stage();
    const double n = static_cast<double>(st.stageWidth()) / std::max(1, st.stageHeight());
    const double landscape = n >= 1 ? n : 1 / n;
    // Nearest of the design shapes 4:3, 3:2 and 16:9 (as the shell picks its design size).
    const double d43 = std::abs(landscape - 4.0 / 3), d32 = std::abs(landscape - 1.5), d169 = std::abs(landscape - 1136.0 / 640);
    return d43 <= d32 && d43 <= d169;
}

}  // namespace

void AdvertisementManager::init() {
    if (!rt::Runtime::exists() || hasInit_) return;
    if (rt::Runtime::current().device().profile().IS_PC) return;
    auto& p = RemoteParamsManager::I();
    // The operator may turn ads off, never on against a parent's switch: off, nothing is requested.
    if (!p.isShowAd || !core::UserSettings::I().houseAds()) return;
    // Set after the checks above, so a call they turned away leaves init() free to run later.
    hasInit_ = true;
    if (p.bannerConfig == TYPE_BAIDU || p.fullConfig == TYPE_BAIDU) {
        baidu_ = std::make_unique<AdNetworkClient>(TYPE_BAIDU, settings);
        // Drawn once per init, so the client keeps one key group from here on.
        const bool second = core::Chance::probability(p.baiduKeyGroup2Per);
        baidu_->setKeys(fields(second ? p.baiduKeyGroup2 : p.baiduKeyGroup1, 4));
        if (p.fullConfig == TYPE_BAIDU) {
            // The callbacks go in before the first load, so that a load failing at once is already
            // handled.
            listen(*baidu_);
            baidu_->cacheInterstitial();
        }
    }
    if (p.bannerConfig == TYPE_GDT || p.fullConfig == TYPE_GDT) {
        gdt_ = std::make_unique<AdNetworkClient>(TYPE_GDT, settings);
        gdt_->setKeys(fields(p.gdtKeyGroup, 3));
        if (p.fullConfig == TYPE_GDT) {
            listen(*gdt_);
            gdt_->cacheInterstitial();
        }
    }
    if (auto inited = onInited) inited();
}

AdNetworkClient* AdvertisementManager::client(const std::string& network) const {
    if (network == TYPE_BAIDU) return baidu_.get();
    if (network == TYPE_GDT) return gdt_.get();
    return nullptr;
}

AdNetworkClient* AdvertisementManager::fullClient() const { return client(RemoteParamsManager::I().fullConfig); }

void AdvertisementManager::listen(AdNetworkClient& c) {
    c.onInterstitialDismissed = [this] {
        if (auto* full = fullClient()) full->cacheInterstitial();
    };
    // Caching again at once after a failure would loop when a load fails at once and storm the
    // network while it is down: wait, and wait longer after each further failure.
    c.onInterstitialFailed = [this] { cacheAfterFailure(); };
    c.onInterstitialLoaded = [this] {
        retryMs_ = 0;
        timers_.clear(retry_);
    };
}

// The wait starts at retryFirstMs and doubles up to retryMaxMs. With 1000 and 5000 the waits are
// 1000, 2000, 4000, 5000 and then 5000 again, until a load succeeds.
void AdvertisementManager::cacheAfterFailure() {
    retryMs_ = retryMs_ ? std::min(retryMs_ * 2, settings.retryMaxMs) : settings.retryFirstMs;
    timers_.clear(retry_);
    retry_ = timers_.setTimeout(retryMs_, [this] {
        // Emptied before loading, because showInterstitial() takes a set handle for a pending
        // retry and would not load by itself.
        retry_ = {};
        if (auto* full = fullClient()) full->cacheInterstitial();
    });
}

void AdvertisementManager::showBanner(int pro, bool isTop) {
    ++bannerRequests;
    lastBannerTop = isTop;
    if (!hasInit_ || !core::UserSettings::I().houseAds()) return;
    if (!core::Chance::probability(pro) || !bannerEnabled) return;
    auto& p = RemoteParamsManager::I();
    // The gap starts with a request that passed the chance test. Requests made during it are
    // dropped, not queued.
    if (p.bannerDelay != 0) {
        bannerEnabled = false;
        timers_.setTimeout(p.bannerDelay, [this] { bannerEnabled = true; });
    }
    if (isShowBanner) {
        // With a banner up, counts 1, 2 and 3 return here and the fourth goes on to the client and
        // restarts the count.
        ++showCount;
        if (showCount < BANNER_REFRESH_EVERY) return;
    }
    showCount = 0;
    isShowBanner = true;
    auto* c = client(p.bannerConfig);
    if (!c) return;
    const int position = isTop ? 2 : 8;
    const bool tablet = fourByThree();
    const auto& s = c->settings();
    if (p.bannerConfig == TYPE_BAIDU)
        c->showBanner(tablet ? s.baiduIabWidth : s.baiduWidth, tablet ? s.baiduIabHeight : s.baiduHeight, position);
    else
        c->showBanner(tablet ? s.gdtTabletWidth : s.gdtWidth, tablet ? s.gdtTabletHeight : s.gdtHeight, position);
}

void AdvertisementManager::hideBanner() {
    ++bannerHides;
    if (!hasInit_) return;
    // With the flag down, the next request that passes its tests reaches the client at once and
    // skips the refresh count.
    isShowBanner = false;
    if (auto* c = client(RemoteParamsManager::I().bannerConfig)) c->hideBanner();
}

void AdvertisementManager::showInterstitial(int pro) {
    ++interstitialRequests;
    lastInterstitialPro = pro;
    if (!hasInit_ || !core::UserSettings::I().houseAds()) return;
    if (!core::Chance::probability(pro) || !fullAdEnabled) return;
    auto& p = RemoteParamsManager::I();
    if (p.fullAdDelay != 0) {
        fullAdEnabled = false;
        timers_.setTimeout(p.fullAdDelay, [this] { fullAdEnabled = true; });
    }
    auto* c = fullClient();
    if (!c) return;
    if (c->isInterstitialReady()) c->showInterstitial();
    else if (!retry_) c->cacheInterstitial();  // a pending retry caches in its own time
}

}  // namespace remote
