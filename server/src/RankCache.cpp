#include "RankCache.h"

#include <mutex>

namespace rankd {

std::unique_ptr<RankIndex> RankCache::load(SqliteDb& db, const Key& key) {
    {
        auto q = db.query("SELECT 1 FROM boards WHERE gameid = ?1 AND board_id = ?2");
        q->bind(1, key.first).bind(2, key.second);
        if (!q->step()) return nullptr;  // unknown boards are not cached: ids come from outside
    }
    auto index = std::make_unique<RankIndex>();
    // Hidden (banned) players keep their rows but are on no board.
    auto q = db.query(
        "SELECT s.player_id, s.score, s.reached_seq FROM scores AS s JOIN players AS p ON p.id = s.player_id "
        "WHERE s.gameid = ?1 AND s.board_id = ?2 AND p.hidden = 0");
    q->bind(1, key.first).bind(2, key.second);
    while (q->step()) index->set(q->int64(0), q->real(1), q->int64(2));
    return index;
}

bool RankCache::readLoaded(std::int64_t gameid, std::int64_t boardId, const Reader& fn) {
    std::shared_lock lock(mutex_);
    auto it = boards_.find(Key{gameid, boardId});
    if (it == boards_.end()) return false;
    fn(*it->second);
    return true;
}

bool RankCache::read(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, const Reader& fn) {
    if (readLoaded(gameid, boardId, fn)) return true;
    Key key{gameid, boardId};
    std::uint64_t readAt = 0;
    {
        std::shared_lock lock(mutex_);
        readAt = generation_;
    }
    auto index = load(db, key);
    if (!index) return false;
    std::unique_lock lock(mutex_);
    if (auto it = boards_.find(key); it != boards_.end()) {
        fn(*it->second);  // the writer or another reader loaded it meanwhile
        return true;
    }
    fn(*index);
    // Commits since the read are applied to the board only once it is in memory, so keeping
    // this copy is right unless a removal came in between.
    if (readAt == generation_) boards_.emplace(key, std::move(index));
    return true;
}

std::int64_t RankCache::apply(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                              double score, std::int64_t seq) {
    Key key{gameid, boardId};
    {
        std::unique_lock lock(mutex_);
        if (auto it = boards_.find(key); it != boards_.end()) {
            it->second->set(playerId, score, seq);
            return it->second->rankOf(playerId);
        }
    }
    // On the writer, after the commit: this read holds every change so far.
    auto index = load(db, key);
    if (!index) return 0;
    std::unique_lock lock(mutex_);
    auto& board = boards_.try_emplace(key, std::move(index)).first->second;
    board->set(playerId, score, seq);
    return board->rankOf(playerId);
}

void RankCache::drop(std::int64_t gameid, std::int64_t boardId) {
    std::unique_lock lock(mutex_);
    boards_.erase(Key{gameid, boardId});
    ++generation_;
}

void RankCache::clear() {
    std::unique_lock lock(mutex_);
    boards_.clear();
    ++generation_;
}

}  // namespace rankd
