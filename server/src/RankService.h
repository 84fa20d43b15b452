#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DbLock.h"
#include "DbPool.h"
#include "LoginLockout.h"
#include "NowFn.h"
#include "PasswordHasher.h"
#include "RankCache.h"
#include "RankConfig.h"
#include "RankStore.h"
#include "RateLimiter.h"
#include "ServerLog.h"
#include "WorkerPool.h"
#include "WriteQueue.h"

namespace rankd {

// The leaderboard protocol without HTTP: decrypts a request, checks limits, answers it from the
// store and encrypts the answer. Thread-safe; one instance serves every request thread.
class RankService {
public:
    // Opens (and if needed creates) the database; throws SqliteError when it cannot.
    RankService(const RankConfig& config, NowFn now, ServerLog& log);
    ~RankService();

    // Gets the encrypted answer (nullopt only when it could not be encrypted).
    using Done = std::function<void(std::optional<std::string>)>;
    // Answers the `content` form value of one request through `done`: at once on the calling
    // thread, except register and login, which wait for a password hash on the hash queue and
    // call `done` from there (or at once with 10001 when that queue is full).
    void answer(std::string content, const std::string& address, Done done);
    // The same, waiting for the answer.
    std::optional<std::string> answerContent(std::string content, const std::string& address);
    // The answer object to one decoded request.
    nlohmann::json handle(const nlohmann::json& request, const std::string& address);
    bool healthy();
    const WriteQueue& writer() const { return *writer_; }

private:
    nlohmann::json dispatch(std::int64_t type, const nlohmann::json& request, const std::string& address);
    std::int64_t requirePlayer(SqliteDb& db, const nlohmann::json& request);
    nlohmann::json write(WriteQueue::Job job);
    std::optional<std::string> finish(const nlohmann::json& answer, std::int64_t type, const std::string& address,
                                      std::chrono::steady_clock::time_point started);
    nlohmann::json rankEntries(SqliteDb& db, const std::vector<RankIndex::Entry>& rows, std::int64_t offset);

    nlohmann::json registerPlayer(const nlohmann::json& request);
    nlohmann::json login(const nlohmann::json& request, const std::string& address);
    nlohmann::json changeName(const nlohmann::json& request);
    nlohmann::json uploadScore(const nlohmann::json& request);
    nlohmann::json ranks(const nlohmann::json& request, bool aroundMe);
    nlohmann::json saveData(const nlohmann::json& request);
    nlohmann::json loadData(const nlohmann::json& request);
    nlohmann::json updateAchievement(const nlohmann::json& request);
    nlohmann::json listAchievements(const nlohmann::json& request);

    RankConfig config_;
    DbLock lock_;
    NowFn now_;
    ServerLog& log_;
    RankStore store_;
    RankCache cache_;
    DbPool readers_;
    std::unique_ptr<WriteQueue> writer_;
    PasswordHasher hasher_;
    RateLimiter byAddress_;
    RateLimiter byKey_;
    RateLimiter authByAddress_;
    LoginLockout lockout_;
    // Last: its destructor runs the hashes still queued, which use everything above.
    WorkerPool hashQueue_;
};

}  // namespace rankd
