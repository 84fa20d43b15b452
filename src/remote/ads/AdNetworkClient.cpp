/*
 * Loads house-ad pictures in two GETs, first an index and then the picture it names, and puts them
 * on the stage. The interstitial and banner slots share load() but keep separate flags, handles
 * and pictures, so both can load at once. An interstitial is cached ahead by cacheInterstitial()
 * and used up by showInterstitial(). A banner is fetched by showBanner() itself, and its picture
 * stays for later shows. Each load ends in a callback that clears the slot's loading flag, which
 * otherwise blocks the next load.
 */
#include "remote/ads/AdNetworkClient.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/PictureLimits.h"
#include "remote/ads/BannerView.h"
#include "remote/ads/InterstitialView.h"
#include "runtime/ImageLoader.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace remote {

namespace {

constexpr std::size_t INDEX_MAX_BYTES = 16 * 1024;

// Guards names that get joined to the folder URL: a leading '/' or '.', any "..", and characters
// such as ':' or '%' are refused. "a/b.png" passes only when slashes is true.
bool safeName(const std::string& s, bool slashes) {
    if (s.empty() || s.size() > 200 || s.front() == '/' || s.front() == '.') return false;
    if (s.find("..") != std::string::npos) return false;
    return std::all_of(s.begin(), s.end(), [slashes](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || (slashes && c == '/');
    });
}

bool webLink(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// The larger of the two stage ratios, rounded to a tenth and never below 1. For 1280 x 800 the
// ratios are 1.499 and 1.25, which gives 1.5.
float uiScale(int w, int h) {
    return std::max(1.0f, std::round(std::max(static_cast<float>(w) / 854.0f, static_cast<float>(h) / 640.0f) * 10.0f) / 10.0f);
}

}  // namespace

AdNetworkClient::AdNetworkClient(std::string net, AdSettings settings)
    : network(std::move(net)), settings_(std::move(settings)) {}

// The stage holds the views too, and the interstitial's close button calls back into this object,
// so both views must come off before it goes.
AdNetworkClient::~AdNetworkClient() {
    if (interstitial_) interstitial_->removeFromParent();
    if (banner_) banner_->removeFromParent();
}

std::string AdNetworkClient::keyGroup() const {
    // Only empty fields at the end are dropped; an inner one keeps its place. {"a", "", "b", ""}
    // gives "a__b".
    std::size_t n = keys_.size();
    while (n > 0 && keys_[n - 1].empty()) --n;
    std::string g;
    for (std::size_t i = 0; i < n; ++i) g += (i ? "_" : "") + keys_[i];
    return g;
}

void AdNetworkClient::load(const std::string& slot, Got got, Failed failed) {
    const std::string group = keyGroup();
    // Also catches missing keys, since an empty group is refused.
    if (!safeName(group, false)) return failed("no usable key group");
    if (!rt::Runtime::exists()) return failed("no runtime");
    auto& http = rt::Runtime::current().http();
    const std::string folder = settings_.server + "/" + network + "/";
    // References to the members themselves: the index callback stores the picture's handle through
    // one of them after this function has returned.
    auto& indexHandle = slot == "banner" ? bannerIndex_ : fullIndex_;
    auto& pictureHandle = slot == "banner" ? bannerPicture_ : fullPicture_;
    ++requests;
    rt::Log::print("AdNetworkClient " + network + ": GET " + folder + group + ".json");
    indexHandle = http.get(
        folder + group + ".json",
        [this, slot, folder, got, failed, &pictureHandle](const rt::HttpClient::Response& r) {
            if (r.status == 404) return failed("no ad configured");
            if (r.status != 200) return failed("index: HTTP " + std::to_string(r.status));
            std::string image, link, why;
            if (!readIndex(r.body, slot, image, link, why)) return failed(why);
            // The picture is a request of its own, so a complete load adds two to the counter.
            ++requests;
            pictureHandle = rt::ImageLoader::loadURL(
                rt::Runtime::current().http(), folder + image,
                [got, link](std::shared_ptr<rt::BitmapData> bmp) { got(std::move(bmp), link); },
                [failed](const std::string& reason) { failed("picture: " + reason); }, settings_.requestTimeoutMs,
                core::PictureLimits::current());
            // Without this report the slot's loading flag would stay set and block every later
            // load.
            if (!pictureHandle) failed("picture request not started");
        },
        [failed](const std::string& why) { failed(why); }, settings_.requestTimeoutMs, INDEX_MAX_BYTES);
    if (!indexHandle) failed("index request not started");
}

bool AdNetworkClient::readIndex(const std::string& body, const std::string& slot, std::string& image, std::string& link,
                                std::string& why) {
    // Parsing runs with exceptions off, so malformed text comes back as a discarded value and is
    // handled like a missing slot.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains(slot) || !j[slot].is_object()) {
        why = "no " + slot + " in the index";
        return false;
    }
    // Members of another type count as missing: the index comes from the network.
    const auto& s = j[slot];
    auto text = [&s](const char* key) {
        auto it = s.find(key);
        return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    image = text("image");
    link = text("link");
    if (!safeName(image, true)) {
        why = "the index names no usable picture";
        return false;
    }
    // A bad link does not fail the ad: the picture is still shown, and a tap on it does nothing.
    if (!webLink(link)) link.clear();
    return true;
}

void AdNetworkClient::cacheInterstitial() {
    if (!supported() || fullLoading_ || readyPicture_) return;
    // Set before load(), which can fail before it returns; set afterwards, the flag would stay
    // true with nothing loading.
    fullLoading_ = true;
    load("interstitial",
         [this](std::shared_ptr<rt::BitmapData> bmp, std::string link) {
             fullLoading_ = false;
             readyPicture_ = std::move(bmp);
             readyLink_ = std::move(link);
             // The handler runs from a local copy, so it may replace or clear the member while it
             // is running. The picture is stored first, so the handler can show it straight away.
             if (auto loaded = onInterstitialLoaded) loaded();
         },
         [this](const std::string& why) { failFull(why); });
}

void AdNetworkClient::failFull(const std::string& why) {
    // The flag drops at once and only the event waits for the timer, so a new load may already
    // have begun when the handler runs.
    fullLoading_ = false;
    rt::Log::print("AdNetworkClient " + network + ": interstitial failed to load: " + why);
    // Always from the frame loop: a failure found inside cacheInterstitial must not re-enter its caller.
    timers_.setTimeout(0, [this] {
        if (auto failed = onInterstitialFailed) failed();
    });
}

void AdNetworkClient::showInterstitial() {
    if (!readyPicture_ || interstitial_ || !rt::Runtime::exists()) return;
    auto& stage = rt::Runtime::current().stage();
    // Taking the picture out ends the ready state, so cacheInterstitial() can fetch the next one
    // while this one is on screen.
    auto picture = std::move(readyPicture_);
    readyPicture_.reset();
    interstitial_ = std::make_shared<InterstitialView>(std::move(picture), readyLink_, stage.stageWidth(),
                                                       stage.stageHeight(), settings_.interstitialShare,
                                                       [this] { dismiss(); });
    stage.addChild(interstitial_);
}

void AdNetworkClient::dismiss() {
    if (!interstitial_) return;
    // Released after the tap that asked has finished with the button.
    auto view = std::move(interstitial_);
    // Cleared before the handler is called, so that the handler can already show another
    // interstitial.
    interstitial_.reset();
    view->removeFromParent();
    // The callback is empty on purpose: its captured pointer keeps the view alive until the timer
    // runs.
    timers_.setTimeout(0, [view] {});
    if (auto dismissed = onInterstitialDismissed) dismissed();
}

void AdNetworkClient::showBanner(int width, int height, int position) {
    if (!supported() || !rt::Runtime::exists()) return;
    bannerWanted_ = true;
    // A view's size is fixed when it is built, so a new size needs a new view. The picture is
    // kept, and a change of position alone reuses the view.
    if (banner_ && (bannerW_ != width || bannerH_ != height)) {
        banner_->removeFromParent();
        banner_.reset();
    }
    bannerW_ = width;
    bannerH_ = height;
    // Size and position are stored even when a load is running, because placeBanner() reads them
    // when the picture arrives; the latest call wins.
    bannerPos_ = position;
    if (bannerPicture) return placeBanner();
    // No timer retries a failed banner. The next attempt is the first showBanner() call after the
    // wait is over.
    if (bannerLoading_ || rt::Runtime::current().clock().now() < bannerRetryAt_) return;
    bannerLoading_ = true;
    load("banner",
         [this](std::shared_ptr<rt::BitmapData> bmp, std::string link) {
             bannerLoading_ = false;
             bannerBackoff_ = 0;
             bannerPicture = std::move(bmp);
             bannerLink_ = std::move(link);
             // After a hideBanner() during the load the picture is kept but not placed.
             if (bannerWanted_) placeBanner();
         },
         [this](const std::string& why) {
             bannerLoading_ = false;
             // With the default settings the waits are 30, 60, 120, 240, 480 and 960 s, then 1800
             // s from there on, as doubling again would pass the maximum. A success resets this to
             // 0.
             bannerBackoff_ = bannerBackoff_ ? std::min(bannerBackoff_ * 2, settings_.retryMaxMs) : settings_.retryFirstMs;
             if (rt::Runtime::exists()) bannerRetryAt_ = rt::Runtime::current().clock().now() + bannerBackoff_;
             rt::Log::print("AdNetworkClient " + network + ": banner failed to load: " + why);
         });
}

// Needs a running runtime and a loaded bannerPicture; both callers see to the picture first.
void AdNetworkClient::placeBanner() {
    auto& stage = rt::Runtime::current().stage();
    const float ui = uiScale(stage.stageWidth(), stage.stageHeight());
    if (!banner_)
        banner_ = std::make_shared<BannerView>(bannerPicture, bannerLink_, static_cast<float>(bannerW_) * ui,
                                               static_cast<float>(bannerH_) * ui, ui);
    banner_->place(bannerPos_, stage.stageWidth(), stage.stageHeight());
    if (interstitial_ && interstitial_->parent()) {
        // Taking the interstitial's own index puts the banner beneath it, so an open interstitial
        // stays on top.
        stage.addChildAt(banner_, std::max(0, stage.getChildIndex(interstitial_.get())));
    } else {
        stage.addChild(banner_);
    }
}

void AdNetworkClient::hideBanner() {
    // Stops a load still running from placing its banner. View and picture stay, so the next
    // showBanner() of the same size needs no request.
    bannerWanted_ = false;
    if (banner_) banner_->removeFromParent();
}

}  // namespace remote
