#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Single.h"
#include "core/TextFile.h"
#include "rank/manager/BoardVO.h"
#include "rank/manager/PendingScores.h"
#include "rank/manager/Queue.h"

namespace rt { class Stage; }

namespace rank {

// The leaderboard client's one entry for the rest of the app: registered boards, the login key
// (kept in its own save file), the calls that wait for a login, and the boxes and overlays.
// Before init has run and the save file was read, every call except registerRank, save, load,
// applyQueue, clearQueue and saveKid does nothing.
class RankManager : public core::Single<RankManager> {
public:
    static constexpr const char* SAVE_FILE = "rankuixx.sav";
    // The login key a save file holds ("" when none); nullopt when it is not a JSON object.
    static std::optional<std::string> readSave(const std::string& text);

    RankManager();
    ~RankManager();

    void init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage, int gameID);
    void registerRank(int boardID, const std::string& boardName = "排行榜", bool override = false,
                      const std::string& prefix = "", const std::string& suffix = "", int multiple = 1);

    // Login-guarded: without a key the call waits in the queue and the login box opens.
    void uploadScore(int boardID, double score, bool showTips = true);
    void getRanks(int boardID, int begin = 1, int end = 20);
    void getMyRanks(int boardID, int begin = 10, int end = 9);
    void updateAchievement(int aid, int point, const std::string& value = "");
    void getAchievements();

    // Cloud save and load, without the readiness and login guards.
    void save(const nlohmann::json& data, int id = 1);
    void load(int id = 1);

    void showLogin();
    void showRegister();
    void hideBox();
    void showTips(const std::string& msg);
    void showLoading(bool mouseEnabled = false);
    void hideLoading();

    void applyQueue();
    void clearQueue();
    void saveKid(const std::string& kid);

    // Scores whose upload failed on the way (kept in their own file), sent again after the next
    // call that reached the server and at start.
    PendingScores& pending() { return *pending_; }
    // Sends the kept scores when the manager is ready, a player is logged in and nothing holds them.
    void flushPending();
    // The hook for a grown-up's switch: while held, kept scores stay in their file and nothing of
    // them is sent; releasing sends them at once (when the manager may).
    void holdPendingScores(bool hold);

    bool ok() const { return hasInit_ && hasLoad_; }
    // Whether the installation names a leaderboard server. Without one there is no leaderboard:
    // every call that would reach the server or open a login box does nothing, and the first one
    // of the run says so in a tip (notSetUp).
    bool configured() const;
    void notSetUp();
    bool hasInit() const { return hasInit_; }
    bool hasLoad() const { return hasLoad_; }
    bool loggedIn() const { return !kid_.empty(); }
    const std::string& kid() const { return kid_; }  // a secret: never log it
    int gameID() const { return gameID_; }
    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    std::shared_ptr<rt::Stage> stage() const { return stage_.lock(); }
    const std::map<int, BoardVO>& boardList() const { return boardList_; }
    const std::map<int, BoardVO>& boards() const { return boardList_; }
    const std::vector<Queue>& queueList() const { return queueList_; }

private:
    // True when the call may go on; false when it was dropped or queued.
    bool guard(const char* name, nlohmann::json param,
               std::function<void(RankManager&, const nlohmann::json&)> replay);
    void refreshStageSize();
    void loadSave();
    void loaded();

    bool hasInit_ = false;
    bool hasLoad_ = false;
    bool notSetUpTold_ = false;
    bool stageSizeRefreshed_ = false;
    std::string kid_;
    int gameID_ = 0;
    int stageWidth_ = 0, stageHeight_ = 0;
    std::weak_ptr<rt::Stage> stage_;
    std::map<int, BoardVO> boardList_;
    std::vector<Queue> queueList_;
    std::unique_ptr<core::TextFile> file_;
    std::unique_ptr<PendingScores> pending_;
};

}  // namespace rank
