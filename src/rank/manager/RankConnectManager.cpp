/*
 * Sends each leaderboard action to RankLib with one callback each for an answer, an error and a
 * time-out. The callbacks are static functions or lambdas holding plain values, so a pending
 * request keeps neither this object nor the manager alive; they look the manager up again when
 * they run and do without it when it is gone. Answers lead to reached(), which lets the kept
 * scores go out, and ranking answers also become an event with sorted rows. Failures end in
 * onError or onTimeOut, except that an upload may put its score in PendingScores instead.
 */
#include "rank/manager/RankConnectManager.h"

#include "rank/event/RankEvent.h"
#include "rank/event/RankEventDispatcher.h"
#include "rank/manager/RankManager.h"
#include "rank/manager/RanksResultVO.h"
#include "rank/protocol/Message.h"
#include "rank/ui/BoxBoard.h"
#include "rank/ui/UIManager.h"
#include "rank/utils/IMaths.h"
#include "runtime/Log.h"

namespace rank {

namespace {
// The raw pointer owns nothing and may be null, so callers test it and use it only within the
// current call, never storing it in a callback.
RankManager* manager() {
    auto m = RankManager::peek();
    return m.get();
}
}  // namespace

void RankConnectManager::onError(const SError& e) {
    rt::Log::print("rank: request " + std::to_string(e.type) + " failed, state " + std::to_string(e.state) +
                   ", code " + std::to_string(Message::errorCode(e.error)));
    if (auto* m = manager()) {
        m->showTips(Message::I().errorText(e));
        m->hideLoading();
    }
}

// Can follow any answer, because flushPending checks readiness, login and server itself.
void RankConnectManager::reached() {
    if (auto* m = manager()) m->flushPending();
}

void RankConnectManager::onTimeOut(const std::any&) {
    rt::Log::print("rank: request timed out");
    if (auto* m = manager()) {
        m->showTips(Message::TIME_OUT);
        m->hideLoading();
    }
}

// Finishes both register_ and login. The key must be stored before applyQueue: guard() would
// otherwise find no key, queue every replayed call again and reopen the login box.
void RankConnectManager::loggedIn(const SRegister& r) {
    auto* m = manager();
    if (!m) return;
    m->showTips(Message::LOGIN_RESULT);
    m->saveKid(r.Kid);
    m->hideLoading();
    // Comes before the replay, since a replayed getRanks opens the board box and a later hideBox
    // would close it again.
    m->hideBox();
    m->applyQueue();
    reached();
}

void RankConnectManager::register_(const std::string& userName, const std::string& password,
                                   const std::string& playerName) {
    if (auto* m = manager()) m->showLoading(false);
    RankLib::instance().register_(userName, password, playerName, {}, &loggedIn, &onError, &onTimeOut);
}

void RankConnectManager::login(const std::string& userName, const std::string& password) {
    if (auto* m = manager()) m->showLoading(false);
    RankLib::instance().login(userName, password, {}, &loggedIn, &onError, &onTimeOut);
}

// The score is multiplied before sending: 12.5 on a board with multiple 100 goes out as 1250. A
// board that was never registered counts with multiple 1.
void RankConnectManager::uploadScore(int gameID, int boardID, double score, bool override, bool showTips) {
    int multiple = 1;
    if (auto* m = manager()) {
        auto it = m->boardList().find(boardID);
        if (it != m->boardList().end()) multiple = it->second.multiple;
    }
    // The server's id is the plain sum, so game 500 and board 3 give 503.
    const int rankId = gameID + boardID;
    const double sent = score * multiple;
    // A score that does not reach the server is kept and sent later; the tip says so.
    auto keep = [rankId, sent, override] {
        // Runs for errors worth keeping and for time-outs. Its tip appears even when showTips is
        // false.
        if (auto* m = manager()) {
            m->pending().keep(rankId, sent, override);
            m->showTips(Message::SCORE_KEPT);
        }
    };
    // showTips travels with the request as its extra data and is read back from r.dataEx in the
    // answer.
    RankLib::instance().uploadScore(
        rankId, sent, 1, override, showTips,
        [](const SRank& r) {
            // The type is tested first because any_cast throws on a mismatch; anything but a bool
            // means no tip.
            const bool tips = r.dataEx.type() == typeid(bool) && std::any_cast<bool>(r.dataEx);
            if (tips)
                if (auto* m = manager())
                    m->showTips(Message::I().getString(Message::UPLOAD_SCORE_RESULT, nlohmann::json::array({r.rank})));
            // Outside the tip test, so a silent upload releases the kept scores too.
            reached();
        },
        [keep](const SError& e) {
            if (!PendingScores::worthKeeping(e)) {
                onError(e);
                return;
            }
            rt::Log::print("rank: upload failed, state " + std::to_string(e.state) + ", code " +
                           std::to_string(Message::errorCode(e.error)));
            keep();
        },
        [keep](const std::any&) {
            rt::Log::print("rank: upload timed out");
            keep();
        });
}

// Runs before the request goes out, so the box is already open when the answer's event is sent.
void RankConnectManager::openBoard(int boardID) {
    auto* m = manager();
    if (!m) return;
    m->showLoading(true);
    BoardBoxData data{boardID, m->boardList()};
    auto& ui = UIManager::I();
    // The cast gives null when no box or another kind of box is open; only then is a new one
    // shown, otherwise the open board is refilled.
    if (auto board = std::dynamic_pointer_cast<BoxBoard>(ui.box())) board->setData(data);
    else ui.showBox<BoxBoard>(data);
}

void RankConnectManager::ranksArrived(const SRanks& r, const char* eventType) {
    auto* m = manager();
    if (!m) return;
    m->hideLoading();
    reached();
    RanksResultVO vo;
    vo.myRank = r.myRank;
    // The answer is const, so the rows are copied and the copy is sorted.
    vo.ranks = r.ranks;
    IMaths::quickSort(vo.ranks, &SRank::rank);
    // The board id was sent along as extra data, because the answer's server id would be a sum
    // with the game id. Extra data of another type gives 0.
    vo.boardID = r.dataEx.type() == typeid(int) ? std::any_cast<int>(r.dataEx) : 0;
    RankEventDispatcher::I().send(eventType, vo);
}

void RankConnectManager::getRanks(int gameID, int boardID, int begin, int end) {
    openBoard(boardID);
    RankLib::instance().getRanks(
        gameID + boardID, begin, end, boardID, [](const SRanks& r) { ranksArrived(r, RankEvent::GET_RANKS_RESULT); },
        &onError, &onTimeOut);
}

void RankConnectManager::getMyRankRange(int gameID, int boardID, int begin, int end) {
    openBoard(boardID);
    RankLib::instance().getMyRankRange(
        gameID + boardID, begin, end, boardID,
        [](const SRanks& r) { ranksArrived(r, RankEvent::GET_MY_RANKS_RESULT); }, &onError, &onTimeOut);
}

// Unlike the board calls, aid arrives here with the game id already added.
void RankConnectManager::updateAchievement(int aid, int point, const std::string& value) {
    RankLib::instance().updateAchievement(aid, point, value, {}, [](const SAchievement&) { reached(); }, &onError,
                                          &onTimeOut);
}

void RankConnectManager::getAchievements() {
    RankLib::instance().getAchievements({}, [](const SAchievements&) { reached(); }, &onError, &onTimeOut);
}

void RankConnectManager::save(const nlohmann::json& data, int id) {
    RankLib::instance().save(data.dump(), id, {}, [](const SMsg&) { reached(); }, &onError, &onTimeOut);
}

void RankConnectManager::load(int) {
    RankLib::instance().load({}, [](const SLoad&) { reached(); }, &onError, &onTimeOut);
}

}  // namespace rank
