#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/Single.h"

namespace rt { class Stage; }

namespace rank {

// The leaderboard client's one entry for the rest of the app. Boards are recorded now; the
// login, upload and board boxes arrive with the client.
class RankManager : public core::Single<RankManager> {
public:
    struct BoardVO {
        int id = 0;
        std::string name;
        bool override = false;
        std::string prefix, suffix;
        int multiple = 1;
    };
    void init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage, int gameID);
    void registerRank(int boardID, const std::string& boardName = "排行榜", bool override = false,
                      const std::string& prefix = "", const std::string& suffix = "", int multiple = 1);
    void uploadScore(int boardID, int score, bool showTips = true);
    void getRanks(int boardID, int begin = 1, int end = 20);
    bool hasInit() const { return hasInit_; }
    int gameID() const { return gameID_; }
    const std::map<int, BoardVO>& boards() const { return boards_; }

private:
    bool hasInit_ = false;
    int gameID_ = 0;
    std::weak_ptr<rt::Stage> stage_;
    std::map<int, BoardVO> boards_;
};

}  // namespace rank
