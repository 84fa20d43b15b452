#pragma once
#include <functional>
#include <string>

#include "core/Single.h"

#ifndef KV_BAIDU_KEY_GROUP1
#define KV_BAIDU_KEY_GROUP1 "c3f08b24"
#endif
#ifndef KV_BAIDU_KEY_GROUP2
#define KV_BAIDU_KEY_GROUP2 "4e9c06fa"
#endif
#ifndef KV_GDT_KEY_GROUP
#define KV_GDT_KEY_GROUP "3712965029_7185302967415083_7258193046271950"
#endif

namespace remote {

// Online parameters with their built-in defaults, read once at start-up from the analytics client
// (TavrelClient) with the per-channel overrides applied. Only on Android and off the desktop is the
// client started; without it the defaults rule and no ready notification is sent.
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
    std::string baiduKeyGroup1 = KV_BAIDU_KEY_GROUP1;
    std::string baiduKeyGroup2 = KV_BAIDU_KEY_GROUP2;
    int baiduKeyGroup2Per = 50;
    std::string gdtKeyGroup = KV_GDT_KEY_GROUP;
    // The channel id ("name.number"); the shell sets it from GameConst::PLATFORM.
    std::string platform = "baidu.280";

    std::function<void()> onParamsUpdate;

    void init(const std::string& key);
    void configParamsUpdateSuccess();
    void onResume();
    void onPause();
    void onKillProcessOrExit();
    bool hasInit() const { return hasInit_; }

    // A number parameter: the text's value with the fraction cut off; not a number, 0.
    static int toInt(const std::string& text);

private:
    bool hasInit_ = false;
    std::string channelName() const { return platform.substr(0, platform.find('.')); }
    void readFlag(const char* key, bool& field);
    void readInt(const char* key, int& field);
    void readText(const char* key, std::string& field);
    void overrideFlag(const char* key, bool& field);
    void readAdNetworks();
    void readGdtKeys();
};

}  // namespace remote
