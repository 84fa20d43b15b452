#pragma once
#include <any>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "rank/records/SAchievement.h"
#include "rank/records/SAchievements.h"
#include "rank/records/SError.h"
#include "rank/records/SLoad.h"
#include "rank/records/SMsg.h"
#include "rank/records/SRank.h"
#include "rank/records/SRanks.h"
#include "rank/records/SRegister.h"

namespace rank {

// The leaderboard protocol: checks user input, builds the ten requests, sends them through
// PostLoaderEx and turns the answers into records. Every failure reaches errorFun as an SError.
//
// Every request takes the same trailing arguments: the caller's datum (handed back in the answer
// record, the SError and to timeOutFtn), the result callback, the error callback, the time-out
// callback and the time-out in ms.
class RankLib {
public:
    using DataEx = std::any;
    template <class R>
    using CallBack = std::function<void(const R&)>;
    using ErrorFun = std::function<void(const SError&)>;
    using TimeOutFtn = std::function<void(const std::any& dataEx)>;
    static constexpr int DEFAULT_TIMEOUT = 5000;

    static RankLib& instance();
    // The server URL setting (rank_url of kelvanto.conf, --rank-url, KV_RANK_URL); "" when the
    // installation has none, and then there is no leaderboard.
    static std::string defaultServer();

    int gameId = 0;
    std::string server;
    std::string kid;  // the player's login key, sent as keyId

    // An empty server keeps the configured default.
    void init(std::string kid, int gameid, std::string server = "");

    static bool checkName(const std::string& playerName, int max = 14);
    static bool checkUserName(const std::string& userName, int max = 100);
    static bool checkPassworld(const std::string& passworld, int max = 20);

    // `register` is a keyword of the language.
    void register_(const std::string& userName, const std::string& passWorld, const std::string& playerName,
                   DataEx dateEx = {}, CallBack<SRegister> callBack = {}, ErrorFun errorFun = {},
                   TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);
    void changePlayerName(const std::string& playerName, DataEx dateEx = {}, CallBack<SMsg> callBack = {},
                          ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);
    void uploadScore(int rankId, double score, int rankType, bool override = false, DataEx dateEx = {},
                     CallBack<SRank> callBack = {}, ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {},
                     int timeout = DEFAULT_TIMEOUT);
    void getRanks(int rankId, int begin, int end, DataEx dateEx = {}, CallBack<SRanks> callBack = {},
                  ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);
    void login(const std::string& userName, const std::string& passWorld, DataEx dateEx = {},
               CallBack<SRegister> callBack = {}, ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {},
               int timeout = DEFAULT_TIMEOUT);
    void getMyRankRange(int rankId, int begin, int end, DataEx dateEx = {}, CallBack<SRanks> callBack = {},
                        ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);
    void save(const std::string& json, int id, DataEx dateEx = {}, CallBack<SMsg> callBack = {},
              ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);
    void load(DataEx dateEx = {}, CallBack<SLoad> callBack = {}, ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {},
              int timeout = DEFAULT_TIMEOUT);
    void updateAchievement(int aid, int point, const std::string& value = "", DataEx dateEx = {},
                           CallBack<SAchievement> callBack = {}, ErrorFun errorFun = {}, TimeOutFtn timeOutFtn = {},
                           int timeout = DEFAULT_TIMEOUT);
    void getAchievements(DataEx dateEx = {}, CallBack<SAchievements> callBack = {}, ErrorFun errorFun = {},
                         TimeOutFtn timeOutFtn = {}, int timeout = DEFAULT_TIMEOUT);

private:
    RankLib();
    template <class R>
    void send(nlohmann::json param, DataEx dateEx, CallBack<R> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn,
              int timeout);
    nlohmann::json keyed(int type) const;  // type, keyId and gameid
};

}  // namespace rank
