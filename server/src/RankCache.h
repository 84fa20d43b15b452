#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <utility>

#include "RankIndex.h"
#include "SqliteDb.h"

namespace rankd {

// The rank order of every board that was asked for, in memory. The writer applies each change
// after its commit and before the request is answered, so the next query sees it. A board is
// loaded from the database under the exclusive lock with a fresh read, and applying a change is
// idempotent, so a load that races with a commit still ends up exact.
class RankCache {
public:
    using Reader = std::function<void(const RankIndex&)>;

    // Runs `fn` on the board's order, loading it through `db` first when needed; false (and
    // `fn` not run) when the board never had an upload.
    bool read(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, const Reader& fn);
    // After a commit, on the writer: puts the player's entry and returns the player's rank.
    std::int64_t apply(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                       double score, std::int64_t seq);
    // Whether the board's order is in memory.
    bool has(std::int64_t gameid, std::int64_t boardId);
    // Forgets a board, so the next use loads it again (after a failure half-way through).
    void drop(std::int64_t gameid, std::int64_t boardId);
    // Forgets every board (after a player was hidden or shown again).
    void clear();

private:
    using Key = std::pair<std::int64_t, std::int64_t>;
    // With the exclusive lock held.
    RankIndex* loadLocked(SqliteDb& db, const Key& key);

    std::shared_mutex mutex_;
    std::map<Key, std::unique_ptr<RankIndex>> boards_;
};

}  // namespace rankd
