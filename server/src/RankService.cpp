// RankService: request decoding and limits (answerContent, handle), then one handler per
// request type in protocol order (register .. list achievements).
#include "RankService.h"

#include <chrono>
#include <cmath>
#include <future>
#include <type_traits>

#include "JsonText.h"
#include "NameRules.h"
#include "PgBackend.h"
#include "RankError.h"
#include "RequestReader.h"
#include "SqliteBackend.h"
#include "SqliteError.h"
#include "StorageError.h"
#include "runtime/Cipher.h"

namespace rankd {

namespace {

using nlohmann::json;

// Generous caps on text members: the rules below give the precise answers, these only keep
// a hostile request from making the server copy megabytes around.
constexpr std::size_t kNameBytes = 1024;
// Also applied by knownPlayer before the lookup in memory, so an overlong key is never searched
// for there.
constexpr std::size_t kKeyBytes = 128;
constexpr std::size_t kSaveBytes = 32768;
constexpr std::size_t kValueBytes = 1024;
// Whole scores up to this limit are exact in a double, which holds every integer up to 2^53, about
// 9.007e15.
constexpr double kScoreLimit = 1e15;
// Bounds list positions and achievement points. It also keeps the window arithmetic in
// ranksTextOf, which multiplies a position by the row limit, far from overflowing 64 bits.
constexpr std::int64_t kPosLimit = 1000000000;

// The one shape of a failed answer: state 1, the request's type echoed and the error code.
json errorAnswer(RequestType type, int error) { return {{"state", 1}, {"type", wire(type)}, {"error", error}}; }

// The request's type as sent (echoed in the answer, unknown numbers included): None when it is
// missing or not an integral number.
RequestType typeOf(const json& request) {
    auto it = request.find("type");
    if (it == request.end() || !it->is_number()) return RequestType::None;
    double d = it->get<double>();
    // 4.0 counts as 4, while 4.5 gives None. The range is checked before the cast, because
    // converting a double that does not fit the integer type is undefined.
    if (d != std::floor(d) || std::fabs(d) > 1e9) return RequestType::None;
    return static_cast<RequestType>(static_cast<std::int64_t>(d));
}

}  // namespace

// The two address limiters copy the member now_, as the parameter has been moved from. Members are
// initialised in the order of their declaration, so now_ must stay declared before them.
RankService::RankService(const RankConfig& config, NowFn now, ServerLog& log)
    : config_(config),
      cipher_(config.protocolKey, config.protocolMode),
      now_(std::move(now)),
      log_(log),
      hasher_(config.argonOps, config.argonMem),
      byAddress_(config.rateAddrPerSec, config.rateAddrBurst, now_),
      authByAddress_(config.rateAuthPerSec, config.rateAuthBurst, now_),
      hashQueue_(config.hashThreads, static_cast<std::size_t>(config.hashQueue)) {
    // Every value other than "postgres" selects SQLite.
    if (config_.store == "postgres") {
        backend_ = std::make_unique<PgBackend>(config_, now_, log_);
    } else {
        backend_ = std::make_unique<SqliteBackend>(config_, now_, log_);
    }
}

RankService::~RankService() = default;

bool RankService::healthy() { return backend_->healthy(); }

// Takes one post from its encrypted text to its encrypted answer: decrypt, parse, limit, then
// choose the thread that does the work. `done` may run on this thread, a worker, a hash thread or
// wherever the store reports an upload, so it must not depend on the caller's stack unless the
// caller waits. The clock starts before decryption, so the measured time includes any wait in a
// queue.
void RankService::answer(std::string content, const std::string& address, Done done, const Offload& offload) {
    auto started = std::chrono::steady_clock::now();
    // A form encoder that left '+' unescaped turns it into a space on the way.
    for (char& c : content) {
        if (c == ' ') c = '+';
    }
    RequestType type = RequestType::None;
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, content, config_.protocolKey, config_.protocolMode);
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. Text that
    // did not decrypt becomes a null value, and is_object() also turns away arrays and bare
    // numbers.
    json request = plain ? json::parse(*plain, nullptr, false) : json();
    bool decoded = plain && !request.is_discarded() && request.is_object();
    if (decoded) type = typeOf(request);
    const bool hashes = type == RequestType::Register || type == RequestType::Login;
    // Every post counts against its address, undecodable ones included.
    bool allowed = byAddress_.allow(address) && (!hashes || authByAddress_.allow(address));
    // The limit is answered before the decoding error, so a sender over its rate hears TooOften
    // even for garbage. The second limiter is charged only for register and login, and only when
    // the first has let the request through.
    if (!allowed) return done(finish(errorAnswer(type, code::TooOften), type, address, started));
    if (!decoded) return done(finish(errorAnswer(RequestType::None, code::InvalidRequest), type, address, started));
    if (!hashes) {
        // Without an offload the caller is willing to wait, so the store is used on this very
        // thread.
        if (!offload) return done(finishText(handleText(request, address), type, address, started));
        // This thread must not wait for the store: a list answered from memory is answered
        // here, an upload whose key is known goes straight to the writer, and everything else
        // (a key, a board or a name not in memory) is handed to a worker.
        if (type == RequestType::Ranks || type == RequestType::AroundMe) {
            // No text means that something was missing from memory; nothing has been counted or
            // answered yet, and the request goes on to a worker below.
            if (auto text = listFromMemory(request, type == RequestType::AroundMe)) return done(finishText(*text, type, address, started));
        }
        std::function<void()> job;
        if (type == RequestType::Upload && backend_->uploadsAsync()) {
            auto known = knownPlayer(request);
            // With the player known, the checks in uploadAsync need no key lookup in the store,
            // which is what allows them on this thread.
            if (known) return uploadAsync(request, address, started, done, known);
            if (uploadByKey(request, address, started, done)) return;
            // The worker looks the key up; the writer answers.
            job = [this, request = std::move(request), address, started, done] {
                uploadAsync(request, address, started, done, std::nullopt);
            };
        } else {
            job = [this, request = std::move(request), address, type, started, done] {
                done(finishText(handleText(request, address), type, address, started));
            };
        }
        // The request may already have been moved into the job, so the refusal is built from
        // `type` and `address` alone.
        if (!offload(std::move(job))) done(finish(errorAnswer(type, code::StorageFailed), type, address, started));
        return;
    }
    // Register and login wait for a hash on threads of their own, so a flood of them holds no
    // HTTP worker and other requests never queue behind them; a full queue answers at once.
    auto job = [this, request = std::move(request), address, type, started, done]() {
        done(finish(handle(request, address), type, address, started));
    };
    if (!hashQueue_.submit(job)) {
        log_.write("hash_queue_full", {{"type", wire(type)}, {"addr", address}});
        done(finish(errorAnswer(type, code::TooOften), type, address, started));
    }
}

// An empty result only says that the key could not be resolved from memory, not that it is wrong;
// callers must then take the path that asks the store.
std::optional<std::int64_t> RankService::knownPlayer(const json& request) {
    auto it = request.find("keyId");
    if (it == request.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kKeyBytes) {
        return std::nullopt;  // the worker gives the precise answer
    }
    return backend_->knownPlayerForKey(it->get_ref<const std::string&>());
}

std::optional<RankService::Text> RankService::listFromMemory(const json& request, bool aroundMe) {
    const RequestType type = aroundMe ? RequestType::AroundMe : RequestType::Ranks;
    auto player = knownPlayer(request);
    if (!player) return std::nullopt;
    // Nothing is counted until the answer is known to need no store, so a request handed on
    // counts its key once, on the worker.
    std::optional<std::string> text;
    // Two results must be told apart: an error is a final answer, while neither error nor text
    // means that the store is needed.
    auto error = failureOf(type, [&] { text = ranksTextOf(request, aroundMe, *player, true); });
    if (!error && !text) return std::nullopt;
    // The key's limit overrides an error found above, which matches requirePlayer, where the limit
    // is checked before the list's fields are read. at() cannot throw here, because knownPlayer
    // has already found "keyId" to be a string.
    if (!backend_->allowKey(request.at("keyId").get_ref<const std::string&>())) error = code::TooOften;
    if (error) return Text{errorAnswer(type, *error).dump(), 1, *error};
    return Text{std::move(*text), 0, 0};
}

// The blocking form of answer(). With no offload, most requests finish inside the call, but
// register and login complete on a hash thread, hence the promise and the wait.
std::optional<std::string> RankService::answerContent(std::string content, const std::string& address) {
    std::promise<std::optional<std::string>> result;
    auto future = result.get_future();
    answer(std::move(content), address, [&result](std::optional<std::string> a) { result.set_value(std::move(a)); });
    return future.get();
}

// Invalid UTF-8 is replaced on output, where a plain dump() would throw. A missing "state" or
// "error" reads as 0, meaning success.
std::optional<std::string> RankService::finish(const json& answer, RequestType type, const std::string& address,
                                               std::chrono::steady_clock::time_point started) {
    return finishText({answer.dump(-1, ' ', false, json::error_handler_t::replace), answer.value("state", 0),
                       answer.value("error", 0)},
                      type, address, started);
}

// The common exit of every request: it records the metrics, logs and encrypts. The time is taken
// before encryption, so that cost is not in the histogram. An empty result means that encryption
// failed, and the HTTP handler turns it into a 500.
std::optional<std::string> RankService::finishText(const Text& answer, RequestType type, const std::string& address,
                                                   std::chrono::steady_clock::time_point started) {
    metrics_.request(wire(type), answer.state, answer.error,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    // Checked first so that a disabled log does not cost building the fields.
    if (log_.enabled()) {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        log_.write("request", {{"type", wire(type)},
                               {"addr", address},
                               {"state", answer.state},
                               {"error", answer.error},
                               {"us", us.count()}});
    }
    return cipher_.encrypt(answer.text);
}

// Runs `fn` and turns its exceptions into a protocol error code; empty means success. A RankError
// is an ordinary refusal and passes its code on unlogged, while the others are logged and all
// become StorageFailed. The first matching handler wins, so std::exception has to stay last.
template <typename Fn>
std::optional<int> RankService::failureOf(RequestType type, Fn&& fn) {
    try {
        fn();
        return std::nullopt;
    } catch (const RankError& e) {
        return e.code();
    } catch (const SqliteError& e) {
        log_.write("storage_error", {{"type", wire(type)}, {"sqlite", e.code()}, {"what", e.what()}});
    } catch (const StorageError& e) {
        log_.write("storage_error", {{"type", wire(type)}, {"what", e.what()}});
    } catch (const std::exception& e) {
        log_.write("internal_error", {{"type", wire(type)}, {"what", e.what()}});
    }
    return code::StorageFailed;
}

// Handlers return only their own members; state and type are added here, which is why several of
// them return just an empty object.
json RankService::handle(const json& request, const std::string& address) {
    RequestType type = typeOf(request);
    json answer;
    if (auto error = failureOf(type, [&] { answer = dispatch(type, request, address); })) {
        return errorAnswer(type, *error);
    }
    answer["state"] = 0;
    answer["type"] = wire(type);
    return answer;
}

RankService::Text RankService::handleText(const json& request, const std::string& address) {
    RequestType type = typeOf(request);
    // Uploads and lists, the bulk of the traffic, are written straight into their text.
    if (type == RequestType::Upload || type == RequestType::Ranks || type == RequestType::AroundMe) {
        Text out;
        if (auto error = failureOf(type, [&] {
                out.text = type == RequestType::Upload ? uploadText(request)
                                                       : ranksText(request, type == RequestType::AroundMe);
            })) {
            // A plain dump() is enough here, since an error answer holds nothing but numbers.
            return {errorAnswer(type, *error).dump(), 1, *error};
        }
        return out;
    }
    json answer = handle(request, address);
    return {answer.dump(-1, ' ', false, json::error_handler_t::replace), answer.value("state", 0),
            answer.value("error", 0)};
}

json RankService::dispatch(RequestType type, const json& request, const std::string& address) {
    switch (type) {
        case RequestType::Register: return registerPlayer(request);
        case RequestType::ChangeName: return changeName(request);
        case RequestType::Upload: return uploadScore(request);
        case RequestType::Ranks: return ranks(request, false);
        case RequestType::Login: return login(request, address);
        case RequestType::AroundMe: return ranks(request, true);
        case RequestType::Save: return saveData(request);
        case RequestType::Load: return loadData(request);
        case RequestType::UpdateAchievement: return updateAchievement(request);
        case RequestType::ListAchievements: return listAchievements(request);
        // typeOf lets unknown numbers through, so they end here and are refused with their own
        // number echoed.
        default: throw RankError(code::InvalidRequest);
    }
}

// Times a write that blocks until the store returns. The duration is recorded only after `fn` has
// returned, so a write that throws adds nothing to the histogram. The two branches are needed
// because a void result cannot be kept in a variable while the clock is read.
template <typename Fn>
auto RankService::timedWrite(Fn&& fn) -> decltype(fn()) {
    auto started = std::chrono::steady_clock::now();
    auto done = [&] {
        metrics_.commit(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        done();
    } else {
        auto result = fn();
        done();
        return result;
    }
}

// Resolves the request's key to a player. The key is counted before the lookup, so unknown keys
// use up their allowance too and hear TooOften before NoSuchUser. `known` skips only the lookup,
// never the limit.
std::int64_t RankService::requirePlayer(const json& request, std::optional<std::int64_t> known) {
    const std::string& key = RequestReader(request).text("keyId", kKeyBytes);
    if (!backend_->allowKey(key)) throw RankError(code::TooOften);
    if (known) return *known;
    auto player = backend_->playerForKey(key);
    if (!player) throw RankError(code::NoSuchUser);
    return *player;
}

// Runs on a hash thread when it comes through answer(). The rules are checked in a fixed order, so
// a request with several faults reports the first: nickname, user name, then password.
json RankService::registerPlayer(const json& request) {
    RequestReader r(request);
    const auto& name = r.text("playername", kNameBytes);
    const auto& userName = r.text("username", kNameBytes);
    // "passworld" is the member's name in the protocol, and login reads the same spelling;
    // changing it here would refuse existing clients.
    const auto& password = r.text("passworld", kNameBytes);
    if (!NameRules::nickname(name)) throw RankError(code::InvalidPlayerName);
    if (!NameRules::userName(userName)) throw RankError(code::InvalidUserName);
    if (!NameRules::password(password)) throw RankError(code::InvalidPassword);
    // Saves the cost of a hash for the common "name taken" case; the insert still decides.
    if (backend_->playerByUserName(userName)) throw RankError(code::NameTaken);
    // Hashing stays outside timedWrite, so its deliberate slowness does not show up as commit
    // time.
    auto hash = hasher_.hash(password);
    if (!hash) throw RankError(code::StorageFailed);
    auto s = timedWrite([&] { return backend_->addPlayer(userName, *hash, name, now_()); });
    log_.write("register", {{"player", std::to_string(s.playerId)}});
    return {{"Kid", s.key}, {"playerId", std::to_string(s.playerId)}, {"playerName", s.playerName}};
}

// The lock is asked before the password is verified, so a locked login costs no hash. A success is
// reported to the backend only after the hash has matched, and only then is a new session written.
json RankService::login(const json& request, const std::string& address) {
    RequestReader r(request);
    const auto& userName = r.text("username", kNameBytes);
    const auto& password = r.text("passworld", kNameBytes);
    // An unknown user name goes to tryLogin as player 0 along with the address, so such attempts
    // pass the same gate before NoSuchUser is answered.
    auto player = backend_->playerByUserName(userName);
    // A locked login answers "wrong password" whatever was sent, so the lock is not revealed.
    if (!backend_->tryLogin(player ? player->id : 0, address)) {
        metrics_.lockedOut();
        throw RankError(code::WrongPassword);
    }
    if (!player) throw RankError(code::NoSuchUser);
    if (!hasher_.verify(player->passwordHash, password)) {
        log_.write("login_failed", {{"player", player->id}, {"addr", address}});
        throw RankError(code::WrongPassword);
    }
    backend_->loginSucceeded(player->id, address);
    auto s = timedWrite([&] { return backend_->newSession(player->id, now_()); });
    return {{"Kid", s.key}, {"playerId", std::to_string(s.playerId)}, {"playerName", s.playerName}};
}

// The key is checked before the new name, so an unknown key is reported ahead of an invalid name.
json RankService::changeName(const json& request) {
    std::int64_t player = requirePlayer(request);
    const auto& name = RequestReader(request).text("playername", kNameBytes);
    if (!NameRules::nickname(name)) throw RankError(code::InvalidPlayerName);
    timedWrite([&] { backend_->setPlayerName(player, name); });
    return json::object();
}

// Asks for the entry alone, without state and type, because handle() adds both.
json RankService::uploadScore(const json& request) { return json::parse(uploadText(request, false)); }

// Gives refusals in a fixed order: key, fields and board, score range, then the player's rate on
// this board. An out-of-range score therefore uses none of that rate. A board without rules skips
// the last two checks.
RankService::UploadRequest RankService::checkUpload(const json& request, std::optional<std::int64_t> known) {
    UploadRequest u;
    u.player = requirePlayer(request, known);
    readUpload(request, u);
    if (const auto* rules = config_.rulesFor(u.gameid, u.boardId)) {
        // The commonest forgery is a score no game can reach: refused as an invalid request.
        if (u.score < rules->minScore || u.score > rules->maxScore) {
            metrics_.scoreRefused();
            log_.write("score_refused",
                       {{"player", u.player}, {"gameid", u.gameid}, {"board", u.boardId}, {"score", u.score}});
            throw RankError(code::InvalidRequest);
        }
        if (!backend_->allowUpload(u.player, u.gameid, u.boardId, rules->perMinute)) throw RankError(code::TooOften);
    }
    return u;
}

// Reads and checks fields without touching a counter or the log, so uploadByKey can try it and
// drop the request without a trace. A refusal is thrown.
void RankService::readUpload(const json& request, UploadRequest& u) const {
    RequestReader r(request);
    u.score = r.number("score", kScoreLimit);
    u.rankType = r.integer("rankType");
    u.boardId = r.integer("id");
    u.override = r.boolean("override");
    u.gameid = r.integer("gameid");
    // Boards come from the operator's list; players cannot create others.
    if (!config_.boardListed(u.gameid, u.boardId)) throw RankError(code::NoSuchBoard);
}

// Lets the writer resolve the key, which saves a hand-over to a worker. False means that nothing
// was answered or counted here, and the caller must pass the request on; true means that
// `answered` will deliver the answer.
bool RankService::uploadByKey(const json& request, const std::string& address,
                              std::chrono::steady_clock::time_point started, const Done& done) {
    if (!backend_->uploadsByKey()) return false;
    // Only an upload whose every check here passes and that needs no per-player limit: any
    // other goes to a worker, which gives each refusal in its usual order.
    UploadRequest u;
    std::string key;
    try {
        key = RequestReader(request).text("keyId", kKeyBytes);
        readUpload(request, u);
    } catch (const RankError&) {
        return false;
    }
    if (const auto* rules = config_.rulesFor(u.gameid, u.boardId)) {
        // A per-minute limit is kept per player, and the player is unknown until the writer has
        // looked up the key, so such boards take the worker's path.
        if (rules->perMinute > 0 || u.score < rules->minScore || u.score > rules->maxScore) return false;
    }
    constexpr auto kUpload = RequestType::Upload;
    // Taken before the write is handed over, so the commit time includes the wait for the writer.
    auto written = std::chrono::steady_clock::now();
    auto answered = [this, address, started, written, done](int error, const RankBackend::Upload& up) {
        // A key refused by the writer is a request refused, not a write.
        if (error != code::NoSuchUser && error != code::TooOften) {
            metrics_.commit(std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count());
        }
        if (error != 0) return done(finishText({errorAnswer(kUpload, error).dump(), 1, error}, kUpload, address, started));
        // The player's id comes from the writer's result, as it was not known when the request was
        // accepted.
        done(finishText({uploadAnswer(up.playerId, up), 0, 0}, kUpload, address, started));
    };
    // A false result sends the request to a worker, so a backend that returns false must not call
    // `answered` as well, or the client would be answered twice.
    return backend_->uploadByKeyAsync(key, u.gameid, u.boardId, u.score, u.rankType, u.override, now_(), answered);
}

// Writes by hand what the JSON library would produce, whose objects sort their members by name.
// The 3 at the end must match wire(RequestType::Upload), since failed uploads take their type from
// there.
std::string RankService::uploadAnswer(std::int64_t player, const RankBackend::Upload& up) {
    // The entry's members with the answer's own, in key order.
    std::string out = up.isBreaking ? R"({"isBreaking":true,"playerId":")" : R"({"isBreaking":false,"playerId":")";
    JsonText::integer(out, player);
    out += R"(","playerName":)";
    JsonText::string(out, up.playerName);
    out += R"(,"rank":)";
    JsonText::integer(out, up.rank);
    out += R"(,"state":0,"topScore":)";
    JsonText::score(out, up.topScore);
    out += R"(,"type":3})";
    return out;
}

// The waiting path, used when the caller gave no offload or the store has no asynchronous uploads.
// `whole` chooses between the complete answer and the bare entry.
std::string RankService::uploadText(const json& request, bool whole) {
    auto u = checkUpload(request);
    auto up = timedWrite(
        [&] { return backend_->upload(u.gameid, u.boardId, u.player, u.score, u.rankType, u.override, now_()); });
    if (whole) return uploadAnswer(u.player, up);
    std::string out;
    JsonText::entry(out, u.player, up.playerName, up.rank, up.topScore, up.isBreaking);
    return out;
}

// Checks the upload on the calling thread and leaves the write to the store. Without `known` the
// check may have to ask the store for the key, so the socket thread calls this only with a player
// in hand.
void RankService::uploadAsync(const json& request, const std::string& address,
                              std::chrono::steady_clock::time_point started, const Done& done,
                              std::optional<std::int64_t> known) {
    UploadRequest u;
    constexpr auto kUpload = RequestType::Upload;
    if (auto error = failureOf(kUpload, [&] { u = checkUpload(request, known); })) {
        return done(finishText({errorAnswer(kUpload, *error).dump(), 1, *error}, kUpload, address, started));
    }
    auto written = std::chrono::steady_clock::now();
    // Captures copies, because this function has normally returned by the time the write is
    // reported.
    auto answered = [this, player = u.player, address, started, written, done](int error, const RankBackend::Upload& up) {
        metrics_.commit(std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count());
        if (error != 0) return done(finishText({errorAnswer(kUpload, error).dump(), 1, error}, kUpload, address, started));
        done(finishText({uploadAnswer(player, up), 0, 0}, kUpload, address, started));
    };
    // False means that the store did not take the write, so the failure is answered here;
    // `answered` must not run in that case.
    if (!backend_->uploadAsync(u.gameid, u.boardId, u.player, u.score, u.rankType, u.override, now_(), answered)) {
        done(finishText({errorAnswer(kUpload, code::StorageFailed).dump(), 1, code::StorageFailed}, kUpload, address,
                        started));
    }
}

// Parses the finished text back and drops state and type, which handle() sets again.
json RankService::ranks(const json& request, bool aroundMe) {
    json a = json::parse(ranksText(request, aroundMe));
    a.erase("state");
    a.erase("type");
    return a;
}

// The dereference holds because only a memory-only call can come back empty.
std::string RankService::ranksText(const json& request, bool aroundMe) {
    return *ranksTextOf(request, aroundMe, requirePlayer(request), false);
}

// Builds the complete list answer for an already resolved player. With `memoryOnly` it returns
// nothing when memory does not suffice, instead of waiting for the store; bad fields and unlisted
// boards throw in both modes. It counts nothing, so the caller must see to the key's limit.
std::optional<std::string> RankService::ranksTextOf(const json& request, bool aroundMe, std::int64_t player,
                                                    bool memoryOnly) {
    RequestReader r(request);
    std::int64_t begin = r.integer("begin", -kPosLimit, kPosLimit);
    std::int64_t end = r.integer("end", -kPosLimit, kPosLimit);
    std::int64_t boardId = r.integer("id");
    std::int64_t gameid = r.integer("gameid");
    const std::int64_t maxRows = config_.maxRows;

    if (!config_.boardListed(gameid, boardId)) throw RankError(code::NoSuchBoard);

    // Handed to the backend, which supplies the board's size and the player's rank, since the
    // window around a player can be placed only once both are known.
    auto place = [&](std::int64_t total, std::int64_t myRank) {
        RankBackend::Window w;
        if (!aroundMe) {
            w.offset = std::max<std::int64_t>(begin, 0);
            // Positions are 0-based and `end` is included: 0 to 9 gives 10 rows from offset 0, and
            // so does -5 to 9. An `end` before the offset gives none, and 0 to 999 with a limit of
            // 100 gives the first 100.
            w.count = end < w.offset ? 0 : std::min(end - w.offset + 1, maxRows);
            return w;
        }
        // `begin - 1` rows above the player, `end` below; shifted, not cut, at the board's ends.
        std::int64_t above = std::max<std::int64_t>(begin - 1, 0);
        std::int64_t below = std::max<std::int64_t>(end, 0);
        // The 1 is the player's own row: begin 4 and end 3 ask for 3 above and 3 below, 7 rows in
        // all. For rank 10 the offset becomes 6, which shows ranks 7 to 13.
        w.count = std::min(above + 1 + below, maxRows);
        // A window cut to the row limit keeps the asked share of rows above the player.
        if (above + below > w.count - 1) above = (above * (w.count - 1) + (above + below) / 2) / (above + below);
        // A player without a rank sees the top of the board.
        w.offset = myRank > 0 ? myRank - 1 - above : 0;
        // On a board of 20 with 7 rows asked, rank 20 moves from offset 16 back to 13, and rank 2
        // from -2 up to 0. The outer max must come last: on a board of 3, total - count is -4,
        // which has to end at 0.
        w.offset = std::max<std::int64_t>(0, std::min(w.offset, total - w.count));
        return w;
    };
    auto found = memoryOnly ? backend_->ranksFromMemory(gameid, boardId, player, place)
                            : std::optional(backend_->ranks(gameid, boardId, player, place));
    if (!found) return std::nullopt;
    const auto& got = *found;
    std::string out;
    out.reserve(160 + 110 * got.rows.size());
    out += R"({"len":)";
    JsonText::integer(out, static_cast<std::int64_t>(got.rows.size()));
    out += R"(,"myRank":)";
    JsonText::entry(out, player, got.myName, got.myRank, got.myScore, false);
    out += R"(,"ranks":[)";
    // The rows' text is the same for every caller of this window until the board or a name
    // changes; only myRank and total are the caller's own.
    const RowsCache::Key window{gameid, boardId, got.offset, std::int64_t(got.rows.size())};
    // The key uses the offset and row count actually found, so different requests that end in the
    // same window share one text. An order stamp of 0 bypasses the cache in both directions.
    // appendTo must leave `out` untouched when it returns false, because the rows are then
    // appended at that point.
    if (got.orderStamp == 0 || !rows_.appendTo(out, window, got.orderStamp, got.namesStamp)) {
        const std::size_t from = out.size();
        for (std::size_t i = 0; i < got.rows.size(); ++i) {
            const auto& row = got.rows[i];
            if (i > 0) out += ',';
            // Ranks are 1-based: with offset 6 the first row gets rank 7.
            JsonText::entry(out, row.playerId, row.name, got.offset + 1 + std::int64_t(i), row.score, false);
        }
        // Stores only the rows between the brackets, since everything before `from` belongs to
        // this caller.
        if (got.orderStamp != 0) rows_.put(window, got.orderStamp, got.namesStamp, out.substr(from));
    }
    out += R"(],"state":0,"total":)";
    JsonText::integer(out, got.total);
    out += R"(,"type":)";
    // These literals must match the wire values of AroundMe and Ranks, which errors echo through
    // errorAnswer.
    out += aroundMe ? "6}" : "4}";
    return out;
}

json RankService::saveData(const json& request) {
    std::int64_t player = requirePlayer(request);
    RequestReader r(request);
    const auto& data = r.text("json", kSaveBytes);
    std::int64_t slot = r.integer("id");
    std::int64_t gameid = r.integer("gameid");
    // Checked after every field has been read, so a malformed member is reported ahead of a wrong
    // slot.
    if (slot < 1 || slot > 3) throw RankError(code::WrongSaveId);
    timedWrite([&] { backend_->save(player, gameid, slot, data, now_()); });
    return json::object();
}

json RankService::loadData(const json& request) {
    std::int64_t player = requirePlayer(request);
    std::int64_t gameid = RequestReader(request).integer("gameid");
    auto slots = backend_->load(player, gameid);
    // Having nothing to load is an error of its own, not an answer with three empty values.
    if (!slots) throw RankError(code::NoLoadData);
    return {{"value1", (*slots)[0]}, {"value2", (*slots)[1]}, {"value3", (*slots)[2]}};
}

namespace {
// "complete" is worked out for each answer from the definition's current maxPoint: with 100, 99
// points give 0 and 100 give 1. A changed maxPoint thus shows at once.
json achievementJson(const AchievementDef& d, const RankBackend::Progress& p) {
    return {{"name", d.name},
            {"maxPoint", d.maxPoint},
            {"point", p.point},
            {"aid", d.aid},
            {"complete", p.point >= d.maxPoint ? 1 : 0},
            {"score", d.score},
            {"aType", d.aType},
            {"achievementExData", d.exData},
            {"value", p.value}};
}
}  // namespace

json RankService::updateAchievement(const json& request) {
    RequestReader r(request);
    std::int64_t player = requirePlayer(request);
    auto def = backend_->achievement(r.integer("gameid"), r.integer("aid"));
    std::int64_t point = r.integer("point", 0, kPosLimit);
    const auto& value = r.text("value", kValueBytes);
    // The definition was looked up earlier, but its absence is reported only here, so a bad point
    // or value is refused first.
    if (!def) throw RankError(code::NoSuchAchievement);
    // The answer shows the progress returned by the store, not the numbers sent in the request.
    return achievementJson(*def, timedWrite([&] { return backend_->progress(player, *def, point, value, now_()); }));
}

json RankService::listAchievements(const json& request) {
    std::int64_t player = requirePlayer(request);
    std::int64_t gameid = RequestReader(request).integer("gameid");
    json list = json::array();
    for (const auto& [def, progress] : backend_->achievements(player, gameid)) {
        list.push_back(achievementJson(def, progress));
    }
    // Read before the list is moved into the answer, so the count does not depend on the order of
    // the members below.
    std::size_t len = list.size();
    return {{"len", len}, {"achievements", std::move(list)}};
}

}  // namespace rankd
