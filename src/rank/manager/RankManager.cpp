/*
 * Keeps the leaderboard's state for the app and decides whether a call goes on to
 * RankConnectManager, waits for a login or is dropped. init starts two loads in a row, first the
 * login key and then the kept scores, and only after both does loaded() make ok() true. The
 * player's calls pass through guard(), which stores a call made without a key in queueList_ along
 * with a function that repeats it. After a login, saveKid stores the key and applyQueue runs the
 * waiting calls through their public methods again.
 */
#include "rank/manager/RankManager.h"

#include "rank/manager/RankConnectManager.h"
#include "rank/protocol/Message.h"
#include "rank/protocol/RankLib.h"
#include "rank/ui/BoxLogin.h"
#include "rank/ui/BoxRegister.h"
#include "core/GrownUpCheck.h"
#include "core/UserSettings.h"
#include "rank/ui/TouchManager.h"
#include "rank/ui/UIManager.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"

namespace rank {

RankManager::RankManager()
    : file_(std::make_unique<core::TextFile>(SAVE_FILE)), pending_(std::make_unique<PendingScores>()) {
    // Set before the first load or save, because this file holds the login key.
    file_->ownerOnly = true;
}

RankManager::~RankManager() = default;

// Only the first call counts; later ones change neither stage nor game id. With a null stage both
// sizes stay 0.
void RankManager::init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage,
                       int gameID) {
    if (hasInit_) return;
    hasInit_ = true;
    stage_ = stage;
    gameID_ = gameID;
    if (stage) {
        stageWidth_ = stage->stageWidth();
        stageHeight_ = stage->stageHeight();
    }
    UIManager::I().init(stage);
    TouchManager::I().init(gpuStage);
    // Comes last, because the load ends in loaded(), which hands gameID_ to RankLib.
    loadSave();
}

// Every outcome goes on to the pending scores and then to loaded(), so a missing or unreadable
// save means logged out, not a manager that never gets ready.
void RankManager::loadSave() {
    file_->load(
        [this](const std::string& text) {
            if (auto kid = readSave(text)) {
                if (!kid->empty()) kid_ = *kid;
            } else {
                rt::Log::print("rank: the leaderboard save is not JSON; logged out");
            }
            pending_->load([this] { loaded(); });
        },
        [this] { pending_->load([this] { loaded(); }); });
}

// {"kid":"abc"} gives abc, {} and {"kid":5} give an empty string, and [] or broken text gives
// nullopt.
std::optional<std::string> RankManager::readSave(const std::string& text) {
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("kid");
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// hasLoad_ must be set before flushPending, which checks ok(), and RankLib must have the key
// before any kept score is sent.
void RankManager::loaded() {
    hasLoad_ = true;
    RankLib::instance().init(kid_, gameID_);
    flushPending();  // scores kept by an earlier run
}

void RankManager::flushPending() {
    if (ok() && !kid_.empty() && configured()) pending_->flush();  // kept, not sent, while no server is set
}

// Releasing flushes at once; otherwise the scores would wait for the next answer from the server.
void RankManager::holdPendingScores(bool hold) {
    pending_->setHeld(hold);
    if (!hold) flushPending();
}

// Registering the same id again replaces the earlier entry.
void RankManager::registerRank(int boardID, const std::string& boardName, bool override, const std::string& prefix,
                               const std::string& suffix, int multiple) {
    boardList_[boardID] = BoardVO{boardID, boardName, override, prefix, suffix, multiple};
}

bool RankManager::configured() const { return !RankLib::instance().server.empty(); }

void RankManager::notSetUp() {
    // Returning before the flag is set keeps the one tip for the first call made once the manager
    // is ready.
    if (notSetUpTold_ || !ok()) return;
    notSetUpTold_ = true;
    rt::Log::print("rank: no leaderboard server is set (rank_url in kelvanto.conf, or --rank-url); no leaderboard");
    showTips(Message::NOT_SET_UP);
}

// The order of the tests matters: the key is checked last, so only a call that a login alone would
// let through is queued. The others are dropped for good and not replayed later.
bool RankManager::guard(const char* name, nlohmann::json param,
                        std::function<void(RankManager&, const nlohmann::json&)> replay) {
    if (!ok()) return false;
    if (!core::UserSettings::I().leaderboard()) {
        rt::Log::print(std::string("rank: the leaderboard is switched off in the parents' corner; ") + name + " not sent");
        return false;
    }
    if (!configured()) {
        notSetUp();
        return false;
    }
    if (!kid_.empty()) return true;
    queueList_.push_back(Queue{name, std::move(replay), std::move(param)});
    showLogin();
    return false;
}

void RankManager::uploadScore(int boardID, double score, bool showTips) {
    // The braces make a JSON array, such as [3, 12.5, true], and the replay reads it by position,
    // so both must keep the same order.
    if (!guard("uploadScore", {boardID, score, showTips}, [](RankManager& m, const nlohmann::json& p) {
            m.uploadScore(p[0].get<int>(), p[1].get<double>(), p[2].get<bool>());
        }))
        return;
    auto it = boardList_.find(boardID);
    // Looked up when the call really goes out, so a board registered while the call waited for a
    // login still counts.
    const bool override = it != boardList_.end() && it->second.override;
    RankConnectManager::I().uploadScore(gameID_, boardID, score, override, showTips);
}

void RankManager::getRanks(int boardID, int begin, int end) {
    if (!guard("getRanks", {boardID, begin, end}, [](RankManager& m, const nlohmann::json& p) {
            m.getRanks(p[0].get<int>(), p[1].get<int>(), p[2].get<int>());
        }))
        return;
    RankConnectManager::I().getRanks(gameID_, boardID, begin, end);
}

void RankManager::getMyRanks(int boardID, int begin, int end) {
    if (!guard("getMyRanks", {boardID, begin, end}, [](RankManager& m, const nlohmann::json& p) {
            m.getMyRanks(p[0].get<int>(), p[1].get<int>(), p[2].get<int>());
        }))
        return;
    RankConnectManager::I().getMyRankRange(gameID_, boardID, begin, end);
}

void RankManager::updateAchievement(int aid, int point, const std::string& value) {
    if (!guard("updateAchievement", {aid, point, value}, [](RankManager& m, const nlohmann::json& p) {
            m.updateAchievement(p[0].get<int>(), p[1].get<int>(), p[2].get<std::string>());
        }))
        return;
    // The game id is added here: game 500 and achievement 7 give 507.
    RankConnectManager::I().updateAchievement(gameID_ + aid, point, value);
}

void RankManager::getAchievements() {
    if (!guard("getAchievements", nlohmann::json::array(), [](RankManager& m, const nlohmann::json&) {
            m.getAchievements();
        }))
        return;
    RankConnectManager::I().getAchievements();
}

void RankManager::save(const nlohmann::json& data, int id) {
    if (configured()) RankConnectManager::I().save(data, id);
}

void RankManager::load(int id) {
    if (configured()) RankConnectManager::I().load(id);
}

// Measures once, at the first box or overlay. If the stage is gone by then, the sizes from init
// stay.
void RankManager::refreshStageSize() {
    if (stageSizeRefreshed_) return;
    stageSizeRefreshed_ = true;
    if (auto s = stage_.lock()) {
        stageWidth_ = s->stageWidth();
        stageHeight_ = s->stageHeight();
    }
}

void RankManager::showLogin() {
    if (!ok() || !core::UserSettings::I().leaderboard()) return;
    if (!configured()) return notSetUp();
    refreshStageSize();
    UIManager::I().showBox<BoxLogin>();
}

void RankManager::showRegister() {
    if (!ok() || !core::UserSettings::I().leaderboard()) return;
    if (!configured()) return notSetUp();
    // A new account is a grown-up's decision: the box opens only after the check.
    core::GrownUpCheck::I().request([] {
        // The answer to the check may come later, so the manager is looked up and tested again
        // instead of being captured.
        auto m = RankManager::peek();
        if (!m || !m->ok()) return;
        m->refreshStageSize();
        UIManager::I().showBox<BoxRegister>();
    });
}

void RankManager::hideBox() {
    if (!ok()) return;
    UIManager::I().hideBox();
}

void RankManager::showTips(const std::string& msg) {
    if (!ok()) return;
    refreshStageSize();
    UIManager::I().showTips(msg);
}

void RankManager::showLoading(bool mouseEnabled) {
    if (!ok()) return;
    refreshStageSize();
    UIManager::I().showLoading(mouseEnabled);
}

void RankManager::hideLoading() {
    if (!ok()) return;
    UIManager::I().hideLoading();
}

void RankManager::applyQueue() {
    // Taken out first: a replayed call that has to wait again queues anew instead of being dropped.
    auto calls = std::move(queueList_);
    // A moved-from vector has unspecified contents; this makes it surely empty before replayed
    // calls add to it.
    queueList_.clear();
    for (auto& q : calls)
        if (q.fun) q.fun(*this, q.param);
}

void RankManager::clearQueue() { queueList_.clear(); }

// The key is set in memory first, so the login holds for this run even when the file cannot be
// written. readSave looks for the same "kid" field.
void RankManager::saveKid(const std::string& kid) {
    kid_ = kid;
    nlohmann::json j = {{"kid", kid}};
    if (!file_->save(j.dump())) rt::Log::print("rank: the login key could not be saved; kept until the app ends");
}

}  // namespace rank
