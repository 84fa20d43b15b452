#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "NowFn.h"
#include "PgPool.h"
#include "PgWriteQueue.h"
#include "RankBackend.h"
#include "RankConfig.h"
#include "RedisClient.h"
#include "RedisRankIndex.h"
#include "ServerLog.h"
#include "WorkerPool.h"

namespace rankd {

// The shared store: PostgreSQL holds everything (the truth), a Redis sorted set per board
// serves rank queries when `redis` is set. Nothing a request depends on is kept in the process,
// so any number of servers on one PostgreSQL (+ Redis) answer alike: the per-key limit and the
// login lockouts are rows of unlogged tables; every write commits before it is answered.
class PgBackend : public RankBackend {
public:
    // Applies the schema (server/pg_schema.sql) and the achievement definitions; throws
    // StorageError when PostgreSQL cannot be reached.
    PgBackend(const RankConfig& config, NowFn now, ServerLog& log);
    ~PgBackend() override;

    bool healthy() override;
    std::uint64_t commits() const override { return commits_ + writer_->commits(); }
    std::optional<Player> playerByUserName(const std::string& userName) override;
    std::optional<std::int64_t> playerForKey(const std::string& key) override;
    Session addPlayer(const std::string& userName, const std::string& hash, const std::string& name,
                      std::int64_t nowMs) override;
    Session newSession(std::int64_t playerId, std::int64_t nowMs) override;
    void setPlayerName(std::int64_t playerId, const std::string& name) override;
    Upload upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                  std::int64_t rankType, bool override, std::int64_t nowMs) override;
    bool uploadsAsync() const override { return true; }
    bool uploadAsync(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                     std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) override;
    bool uploadsByKey() const override { return true; }
    bool uploadByKeyAsync(const std::string& key, std::int64_t gameid, std::int64_t boardId, double score,
                          std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) override;
    Ranks ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, const Placement& place) override;
    void save(std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& json,
              std::int64_t nowMs) override;
    std::optional<std::array<std::string, 3>> load(std::int64_t playerId, std::int64_t gameid) override;
    std::optional<AchievementDef> achievement(std::int64_t gameid, std::int64_t aid) override;
    Progress progress(std::int64_t playerId, const AchievementDef& def, std::int64_t point, const std::string& value,
                      std::int64_t nowMs) override;
    std::vector<std::pair<AchievementDef, Progress>> achievements(std::int64_t playerId, std::int64_t gameid) override;
    std::pair<std::int64_t, std::int64_t> counts() override;
    std::vector<PlayerInfo> findPlayers(const std::string& text, int limit) override;
    std::optional<PlayerInfo> playerInfo(std::int64_t playerId) override;
    std::vector<ScoreInfo> scoresOf(std::int64_t playerId) override;
    std::vector<SaveInfo> savesOf(std::int64_t playerId) override;
    bool removeScore(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId,
                     const AuditEntry& audit) override;
    bool setHidden(std::int64_t playerId, bool hidden, const AuditEntry& audit) override;
    bool renamePlayer(std::int64_t playerId, const std::string& name, const AuditEntry& audit) override;
    std::vector<AuditEntry> auditLog(int limit) override;
    bool allowUpload(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId, int perMinute) override;
    bool allowKey(const std::string& key) override;
    bool tryLogin(std::int64_t playerId, const std::string& address) override;
    void loginSucceeded(std::int64_t playerId, const std::string& address) override;

    // Brings the Redis set of the board up to PostgreSQL; false when Redis cannot be reached.
    bool rebuild(std::int64_t gameid, std::int64_t boardId);

private:
    template <typename Fn>
    auto guarded(const char* what, Fn&& fn) -> decltype(fn());
    // One statement on a pooled connection outside a transaction, under guarded(); `map` turns
    // its rows into the result.
    template <typename Map, typename... Args>
    auto read(const char* what, const char* sql, Map&& map, const Args&... args);
    // The same with each row mapped to one element of a vector.
    template <typename Map, typename... Args>
    auto readRows(const char* what, const char* sql, Map&& row, const Args&... args);
    // A pooled connection until the deadline of the calls under way on this thread.
    PgPool::Lease lease();
    void submitUpload(const PgWriteQueue::Upload& u, UploadDone done);
    // Rebuilds the set of a board a writer found stale, at most once a second per board.
    void rebuildSoon(std::int64_t gameid, std::int64_t boardId);
    void indexBatch(const std::vector<PgWriteQueue::Upload>& batch, std::vector<PgWriteQueue::Written>& out);
    std::string newKey(pqxx::connection_base& c, std::int64_t playerId, std::int64_t nowMs);
    Ranks ranksFromPg(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, const Placement& place);
    void names(pqxx::connection_base& c, Ranks& out, std::int64_t playerId);
    void redisFailed(const std::exception& e);
    bool takeToken(const std::string& name, double perSecond, double burst);

    const RankConfig& config_;
    NowFn now_;
    ServerLog& log_;
    PgPool pool_;
    std::unique_ptr<RedisClient> redis_;
    std::unique_ptr<RedisRankIndex> index_;
    // Boards whose Redis set a writer found stale, being rebuilt or lately rebuilt (by when).
    std::mutex staleMutex_;
    std::map<std::pair<std::int64_t, std::int64_t>, PgPool::Clock::time_point> rebuilt_;
    // Counts the ranks Redis could not give and rebuilds stale sets; after the index, before the
    // writer that feeds it.
    WorkerPool counters_;
    // Last: its after-commit steps use everything above.
    std::unique_ptr<PgWriteQueue> writer_;
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<std::uint64_t> limitCalls_{0};
};

}  // namespace rankd
