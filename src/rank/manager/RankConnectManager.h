#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "core/Single.h"
#include "rank/protocol/RankLib.h"

namespace rank {

// Turns the user's leaderboard actions into protocol requests, shows and hides the loading
// indicator, and turns answers into tips, box changes and events on RankEventDispatcher.
// Every request ends in a tip when it fails or times out; neither closes the open box. A score
// upload that fails on the way is kept (PendingScores) instead, with a tip that says so.
class RankConnectManager : public core::Single<RankConnectManager> {
public:
    void register_(const std::string& userName, const std::string& password, const std::string& playerName);
    void login(const std::string& userName, const std::string& password);
    void uploadScore(int gameID, int boardID, double score, bool override, bool showTips);
    void getRanks(int gameID, int boardID, int begin, int end);
    void getMyRankRange(int gameID, int boardID, int begin, int end);
    void updateAchievement(int aid, int point, const std::string& value = "");
    void getAchievements();
    void save(const nlohmann::json& data, int id);
    void load(int id);

    static void onError(const SError& e);
    static void onTimeOut(const std::any&);
    // A call reached the server: the kept scores go now.
    static void reached();

private:
    static void loggedIn(const SRegister& r);
    static void openBoard(int boardID);
    static void ranksArrived(const SRanks& r, const char* eventType);
};

}  // namespace rank
