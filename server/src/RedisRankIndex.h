#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RankBackend.h"
#include "RedisClient.h"

namespace rankd {

// Each board's order as a Redis sorted set, shared by every server on one PostgreSQL. The set's
// score is the board score (a double, exact); equal scores are ordered by the member, which
// starts with 16 hex digits of (2^63 - 1 - tie sequence), so that in ZREVRANGE's descending
// member order the earlier score stays ahead; the player id follows. Beside each set a hash holds
// the versions of the board's PostgreSQL counters (one per shard) that the set shows, and a
// counter that moves with every change. A change is applied only on top of its counter's version
// before it and only when the entry it replaces is there (changes of one player may come from
// two servers in either order); anything else marks the set stale (the hash dropped), and a
// reader that finds it behind PostgreSQL rebuilds it. Redis is a cache: PostgreSQL stays the truth.
class RedisRankIndex {
public:
    struct Entry {
        std::int64_t playerId = 0;
        double score = 0;
        std::int64_t seq = 0;
    };
    struct View {
        std::int64_t total = 0;
        std::int64_t myRank = 0;
        std::int64_t offset = 0;
        std::vector<Entry> rows;  // seq not filled
    };

    RedisRankIndex(RedisClient& client, std::string prefix);

    static std::string member(std::int64_t seq, std::int64_t playerId);
    // The board's counter versions in PostgreSQL: (shard, version).
    using Versions = std::vector<std::pair<int, std::int64_t>>;
    // The commit that took the board's counter `shard` to `version` moved the player's entry
    // from `oldSeq`.
    struct Change {
        std::int64_t gameid = 0, boardId = 0;
        int shard = 0;
        std::int64_t version = 0;
        double score = 0;
        std::int64_t seq = 0, playerId = 0;
        std::optional<std::int64_t> oldSeq;
    };
    // Applies each change in order, all sent at once. Per change the player's 1-based rank, or
    // nullopt when the set was not at `version - 1` (it is then marked stale).
    std::vector<std::optional<std::int64_t>> applyAll(const std::vector<Change>& changes);
    // Reads at `versions` or later; nullopt when the set is behind them or moved during the read.
    // `mySeq` is the caller's tie sequence (nullopt: the caller has no score).
    std::optional<View> read(std::int64_t gameid, std::int64_t boardId, const Versions& versions,
                             std::int64_t playerId, std::optional<std::int64_t> mySeq,
                             const RankBackend::Placement& place);
    // Replaces the set with `entries`, as of `versions`.
    void rebuild(std::int64_t gameid, std::int64_t boardId, const Versions& versions, const std::vector<Entry>& entries);
    // Whether the set shows `versions` or later.
    bool current(std::int64_t gameid, std::int64_t boardId, const Versions& versions);
    // Marks the set stale, so the next reader rebuilds it.
    void invalidate(std::int64_t gameid, std::int64_t boardId);

private:
    std::string setKey(std::int64_t gameid, std::int64_t boardId) const;
    std::string versionsKey(std::int64_t gameid, std::int64_t boardId) const;
    std::string changesKey(std::int64_t gameid, std::int64_t boardId) const;
    std::vector<std::string> headCommand(std::int64_t gameid, std::int64_t boardId, const Versions& versions,
                                         const std::string& me) const;

    RedisClient& client_;
    std::string prefix_;
};

}  // namespace rankd
