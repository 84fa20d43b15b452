#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "DbLock.h"
#include "DbPool.h"
#include "LoginLockout.h"
#include "NowFn.h"
#include "RankBackend.h"
#include "RankCache.h"
#include "RankConfig.h"
#include "RankStore.h"
#include "RateLimiter.h"
#include "ReadCache.h"
#include "ServerLog.h"
#include "WriteQueue.h"

namespace rankd {

// The embedded store: one SQLite file, one writer thread committing groups, every board's order
// in memory. The only server on its database (enforced by DbLock), so limits live in memory too.
class SqliteBackend : public RankBackend {
public:
    // Opens (and if needed creates) the database; throws when it cannot or it is in use.
    SqliteBackend(const RankConfig& config, NowFn now, ServerLog& log);
    ~SqliteBackend() override;

    bool healthy() override;
    std::uint64_t commits() const override { return writer_->commits(); }
    std::optional<Player> playerByUserName(const std::string& userName) override;
    std::optional<std::int64_t> playerForKey(const std::string& key) override;
    std::optional<std::int64_t> knownPlayerForKey(const std::string& key) override { return keys_.get(key); }
    Session addPlayer(const std::string& userName, const std::string& hash, const std::string& name,
                      std::int64_t nowMs) override;
    Session newSession(std::int64_t playerId, std::int64_t nowMs) override;
    void setPlayerName(std::int64_t playerId, const std::string& name) override;
    Upload upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                  std::int64_t rankType, bool override, std::int64_t nowMs) override;
    bool uploadsAsync() const override { return true; }
    bool uploadAsync(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                     std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) override;
    Ranks ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, const Placement& place) override;
    std::optional<Ranks> ranksFromMemory(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                         const Placement& place) override;
    // Runs before each read of the database by a request (tests hold the database with it).
    void setReadHook(std::function<void()> hook) { readers_.setLeaseHook(std::move(hook)); }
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
    bool allowKey(const std::string& key) override { return byKey_.allow(key); }
    bool tryLogin(std::int64_t playerId, const std::string& address) override {
        return lockout_.tryAttempt(playerId, address);
    }
    void loginSucceeded(std::int64_t playerId, const std::string& address) override {
        lockout_.succeeded(playerId, address);
    }

private:
    nlohmann::json write(WriteQueue::Job job);
    WriteQueue::Job uploadJob(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                              std::int64_t rankType, bool override, std::int64_t nowMs);
    // A new login key inside a write; arranges for the known keys to be forgotten when it
    // trimmed older ones.
    std::string newKey(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs, WriteQueue::AfterCommit& after);
    static void addAudit(SqliteDb& db, const AuditEntry& audit);
    // The rows of the board's order that `place` picks, names still empty; false when the
    // board is not in memory (with `db` null) or has no upload.
    bool pickRows(SqliteDb* db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                  const Placement& place, Ranks& out);

    const RankConfig& config_;
    ServerLog& log_;
    DbLock lock_;
    RankStore store_;
    RankCache cache_;
    // Committed names and login keys, so a list or a key check needs no query; the writer
    // erases a name when it changes and every key once old ones are trimmed.
    ReadCache<std::int64_t, std::string> names_{1 << 20};
    ReadCache<std::string, std::int64_t> keys_{1 << 18};
    DbPool readers_;
    std::unique_ptr<WriteQueue> writer_;
    RateLimiter byKey_;
    LoginLockout lockout_;
    NowFn now_;
    // Per-board upload buckets, one limiter per rate.
    std::mutex uploadMutex_;
    std::map<int, std::unique_ptr<RateLimiter>> uploadLimits_;
};

}  // namespace rankd
