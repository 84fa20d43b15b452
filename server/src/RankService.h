#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AnswerCipher.h"
#include "NowFn.h"
#include "PasswordHasher.h"
#include "RankBackend.h"
#include "RankConfig.h"
#include "RankMetrics.h"
#include "RateLimiter.h"
#include "RequestType.h"
#include "RowsCache.h"
#include "ServerLog.h"
#include "WorkerPool.h"

namespace rankd {

// The leaderboard protocol without HTTP: decrypts a request, checks limits, answers it from the
// store and encrypts the answer. Thread-safe; one instance serves every request thread.
class RankService {
public:
    // Opens the store the settings name (`store`); throws when it cannot.
    RankService(const RankConfig& config, NowFn now, ServerLog& log);
    ~RankService();

    // Gets the encrypted answer (nullopt only when it could not be encrypted).
    using Done = std::function<void(std::optional<std::string>)>;
    // Runs a task on another thread; false when it cannot.
    using Offload = std::function<bool(std::function<void()>)>;
    // Answers the `content` form value of one request through `done`: at once on the calling
    // thread, except register and login, which wait for a password hash on the hash queue and
    // call `done` from there (or at once with 10001 when that queue is full). With `offload`,
    // the calling thread must not wait: only lists the store answers from memory are answered
    // on it, everything else goes to `offload`.
    void answer(std::string content, const std::string& address, Done done, const Offload& offload = {});
    // The same, waiting for the answer.
    std::optional<std::string> answerContent(std::string content, const std::string& address);
    // The answer object to one decoded request.
    nlohmann::json handle(const nlohmann::json& request, const std::string& address);
    bool healthy();
    RankBackend& backend() { return *backend_; }
    RankMetrics& metrics() { return metrics_; }
    const RankConfig& config() const { return config_; }

private:
    nlohmann::json dispatch(RequestType type, const nlohmann::json& request, const std::string& address);
    // The caller's player; `known` (looked up already) skips the store but not the key's limit.
    std::int64_t requirePlayer(const nlohmann::json& request, std::optional<std::int64_t> known = std::nullopt);
    // The player of the request's key when the store knows it without a query.
    std::optional<std::int64_t> knownPlayer(const nlohmann::json& request);
    // An answer's JSON text with the state and error it reports (for metrics and the log).
    struct Text {
        std::string text;
        int state = 0;
        int error = 0;
    };
    std::optional<std::string> finish(const nlohmann::json& answer, RequestType type, const std::string& address,
                                      std::chrono::steady_clock::time_point started);
    std::optional<std::string> finishText(const Text& answer, RequestType type, const std::string& address,
                                          std::chrono::steady_clock::time_point started);
    Text handleText(const nlohmann::json& request, const std::string& address);
    // A list's answer when everything it needs is in memory; nullopt: hand it to a worker.
    std::optional<Text> listFromMemory(const nlohmann::json& request, bool aroundMe);
    // Runs `fn`; the code to answer with when it threw (storage failures logged).
    template <typename Fn>
    std::optional<int> failureOf(RequestType type, Fn&& fn);

    nlohmann::json registerPlayer(const nlohmann::json& request);
    nlohmann::json login(const nlohmann::json& request, const std::string& address);
    nlohmann::json changeName(const nlohmann::json& request);
    // An upload's checked members; throws RankError when the request is refused.
    struct UploadRequest {
        std::int64_t player = 0;
        double score = 0;
        std::int64_t rankType = 0;
        std::int64_t boardId = 0;
        bool override = false;
        std::int64_t gameid = 0;
    };
    UploadRequest checkUpload(const nlohmann::json& request, std::optional<std::int64_t> known = std::nullopt);
    // The members of an upload, its board listed (all but the player).
    void readUpload(const nlohmann::json& request, UploadRequest& u) const;
    // Hands an upload to a store that looks its key up itself; false when it goes the long way.
    bool uploadByKey(const nlohmann::json& request, const std::string& address,
                     std::chrono::steady_clock::time_point started, const Done& done);
    static std::string uploadAnswer(std::int64_t player, const RankBackend::Upload& up);
    // Checks an upload and hands it to the store's writer, which calls `done` after the commit.
    void uploadAsync(const nlohmann::json& request, const std::string& address,
                     std::chrono::steady_clock::time_point started, const Done& done,
                     std::optional<std::int64_t> known);
    nlohmann::json uploadScore(const nlohmann::json& request);
    // The whole answer's text, or (`whole` false) the entry alone.
    std::string uploadText(const nlohmann::json& request, bool whole = true);
    nlohmann::json ranks(const nlohmann::json& request, bool aroundMe);
    std::string ranksText(const nlohmann::json& request, bool aroundMe);
    // With `memoryOnly`, nullopt when the store would be needed.
    std::optional<std::string> ranksTextOf(const nlohmann::json& request, bool aroundMe, std::int64_t player,
                                           bool memoryOnly);
    nlohmann::json saveData(const nlohmann::json& request);
    nlohmann::json loadData(const nlohmann::json& request);
    nlohmann::json updateAchievement(const nlohmann::json& request);
    nlohmann::json listAchievements(const nlohmann::json& request);

    template <typename Fn>
    auto timedWrite(Fn&& fn) -> decltype(fn());

    RankConfig config_;
    AnswerCipher cipher_;
    RankMetrics metrics_;
    NowFn now_;
    ServerLog& log_;
    std::unique_ptr<RankBackend> backend_;
    PasswordHasher hasher_;
    // Per-address limits count on each server (see the README); the per-key limit and the
    // lockouts are the backend's, shared between servers on one store.
    RateLimiter byAddress_;
    RateLimiter authByAddress_;
    RowsCache rows_{1024};
    // Last: its destructor runs the hashes still queued, which use everything above.
    WorkerPool hashQueue_;
};

}  // namespace rankd
