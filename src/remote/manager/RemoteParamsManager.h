#pragma once
#include <functional>
#include <string>

#include "core/Single.h"

namespace remote {

// Online parameters with their built-in defaults. Until an analytics client is wired in, `init`
// starts nothing, so `hasInit` stays false and the defaults rule (as on a desktop system).
// `onParamsUpdate` is the ready notification; the shell sets it at start to send
// MyEvent::TAVREL_PARAMS_UPDATE on its bus.
class RemoteParamsManager : public core::Single<RemoteParamsManager> {
public:
    bool isShowAd = true;
    std::string itunesDeveloperUrl = "null";
    int bannerDelay = 0;
    int fullAdDelay = 0;
    int showAdPerWhenBack = 20;
    int showAdPerWhenFinGame = 100;
    int showAdPerWhenPause = 0;
    bool isShowMore = true;
    bool fixGame = false;
    std::string spread = "null";
    int spreadCountPerDay = 0;
    bool useRank = true;
    std::string bannerConfig = "baidu";
    std::string fullConfig = "baidu";

    std::function<void()> onParamsUpdate;

    void init(const std::string& key);
    void configParamsUpdateSuccess();
    void onResume();
    void onPause();
    void onKillProcessOrExit();
    bool hasInit() const { return hasInit_; }

private:
    bool hasInit_ = false;
};

}  // namespace remote
