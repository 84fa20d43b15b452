#include "rank/manager/RankManager.h"

namespace rank {

void RankManager::init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>&, int gameID) {
    if (hasInit_) return;
    hasInit_ = true;
    stage_ = stage;
    gameID_ = gameID;
}

void RankManager::registerRank(int boardID, const std::string& boardName, bool override, const std::string& prefix,
                               const std::string& suffix, int multiple) {
    boards_[boardID] = BoardVO{boardID, boardName, override, prefix, suffix, multiple};
}

void RankManager::uploadScore(int, int, bool) {}
void RankManager::getRanks(int, int, int) {}

}  // namespace rank
