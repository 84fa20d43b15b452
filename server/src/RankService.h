#pragma once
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
#include "WriteQueue.h"

namespace rankd {

// The leaderboard protocol without HTTP: decrypts a request, checks limits, answers it from the
// store and encrypts the answer. Thread-safe; one instance serves every request thread.
class RankService {
public:
    // Opens (and if needed creates) the database; throws SqliteError when it cannot.
    RankService(const RankConfig& config, NowFn now, ServerLog& log);
    ~RankService();

    // The `content` form value of one request to the encrypted answer; nullopt only when the
    // answer could not be encrypted.
    std::optional<std::string> answerContent(std::string content, const std::string& address);
    // The answer object to one decoded request.
    nlohmann::json handle(const nlohmann::json& request, const std::string& address);
    bool healthy();
    const WriteQueue& writer() const { return *writer_; }

private:
    nlohmann::json dispatch(std::int64_t type, const nlohmann::json& request, const std::string& address);
    std::int64_t requirePlayer(SqliteDb& db, const nlohmann::json& request);
    nlohmann::json write(WriteQueue::Job job);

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
};

}  // namespace rankd
