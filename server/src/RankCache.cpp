#include "RankCache.h"

#include <mutex>

namespace rankd {

RankIndex* RankCache::loadLocked(SqliteDb& db, const Key& key) {
    if (auto it = boards_.find(key); it != boards_.end()) return it->second.get();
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
    return boards_.emplace(key, std::move(index)).first->second.get();
}

bool RankCache::read(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, const Reader& fn) {
    Key key{gameid, boardId};
    {
        std::shared_lock lock(mutex_);
        if (auto it = boards_.find(key); it != boards_.end()) {
            fn(*it->second);
            return true;
        }
    }
    std::unique_lock lock(mutex_);
    RankIndex* index = loadLocked(db, key);
    if (!index) return false;
    fn(*index);
    return true;
}

std::int64_t RankCache::apply(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                              double score, std::int64_t seq) {
    std::unique_lock lock(mutex_);
    RankIndex* index = loadLocked(db, Key{gameid, boardId});
    if (!index) return 0;
    index->set(playerId, score, seq);
    return index->rankOf(playerId);
}

bool RankCache::has(std::int64_t gameid, std::int64_t boardId) {
    std::shared_lock lock(mutex_);
    return boards_.contains(Key{gameid, boardId});
}

void RankCache::drop(std::int64_t gameid, std::int64_t boardId) {
    std::unique_lock lock(mutex_);
    boards_.erase(Key{gameid, boardId});
}

void RankCache::clear() {
    std::unique_lock lock(mutex_);
    boards_.clear();
}

}  // namespace rankd
