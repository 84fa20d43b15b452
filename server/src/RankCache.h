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
// read from the database without the lock held, so lists of boards in memory go on while one
// loads (or waits for a busy database); applying a change is idempotent and a load that raced
// with a removal is not kept, so the order in memory stays exact.
class RankCache {
public:
    using Reader = std::function<void(const RankIndex&)>;

    // Runs `fn` on the board's order, loading it through `db` first when needed; false (and
    // `fn` not run) when the board never had an upload.
    bool read(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, const Reader& fn);
    // Runs `fn` on the board's order only when it is in memory; never touches the database.
    bool readLoaded(std::int64_t gameid, std::int64_t boardId, const Reader& fn);
    // After a commit, on the writer: puts the player's entry and returns the player's rank.
    std::int64_t apply(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                       double score, std::int64_t seq);
    // Forgets a board, so the next use loads it again (after a removal, or a failure half-way).
    void drop(std::int64_t gameid, std::int64_t boardId);
    // Forgets every board (after a player was hidden or shown again).
    void clear();

private:
    using Key = std::pair<std::int64_t, std::int64_t>;
    // The board's order as the database holds it; null when the board has no row.
    static std::unique_ptr<RankIndex> load(SqliteDb& db, const Key& key);

    std::shared_mutex mutex_;
    std::map<Key, std::unique_ptr<RankIndex>> boards_;
    // Counts drops and clears: a load that began before one may show what it removed.
    std::uint64_t generation_ = 0;
};

}  // namespace rankd
