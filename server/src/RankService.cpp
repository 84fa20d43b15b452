// RankService: request decoding and limits (answerContent, handle), then one handler per
// request type in protocol order (register .. list achievements).
#include "RankService.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>

#include <sys/statvfs.h>

#include "NameRules.h"
#include "RankError.h"
#include "ReadTransaction.h"
#include "RequestReader.h"
#include "SqliteError.h"
#include "runtime/Cipher.h"

namespace rankd {

namespace {

using nlohmann::json;

// Generous caps on text members: the rules below give the precise answers, these only keep
// a hostile request from making the server copy megabytes around.
constexpr std::size_t kNameBytes = 1024;
constexpr std::size_t kKeyBytes = 128;
constexpr std::size_t kSaveBytes = 32768;
constexpr std::size_t kValueBytes = 1024;
constexpr double kScoreLimit = 1e15;
constexpr std::int64_t kPosLimit = 1000000000;

json errorAnswer(std::int64_t type, int error) { return {{"state", 1}, {"type", type}, {"error", error}}; }

// Integral scores are written as JSON integers, so a client reading an integer field gets one.
json scoreValue(double s) {
    if (s == std::floor(s) && std::fabs(s) < 9007199254740992.0) return static_cast<std::int64_t>(s);
    return s;
}

json entry(std::int64_t playerId, const std::string& name, std::int64_t rank, double score, bool breaking = false) {
    return {{"playerId", std::to_string(playerId)},
            {"isBreaking", breaking},
            {"rank", rank},
            {"playerName", name},
            {"topScore", scoreValue(score)}};
}

// The request's type for the answer: 0 when it is missing or not an integral number.
std::int64_t typeOf(const json& request) {
    auto it = request.find("type");
    if (it == request.end() || !it->is_number()) return 0;
    double d = it->get<double>();
    if (d != std::floor(d) || std::fabs(d) > 1e9) return 0;
    return static_cast<std::int64_t>(d);
}

}  // namespace

RankService::RankService(const RankConfig& config, NowFn now, ServerLog& log)
    : config_(config),
      lock_(config.db),
      now_(std::move(now)),
      log_(log),
      store_(config.sessionsPerPlayer, config.saveGamesPerPlayer, config.saveBytesPerPlayer),
      readers_(config.db, config.dbBusyMs),
      hasher_(config.argonOps, config.argonMem),
      byAddress_(config.rateAddrPerSec, config.rateAddrBurst, now_),
      byKey_(config.rateKeyPerSec, config.rateKeyBurst, now_),
      authByAddress_(config.rateAuthPerSec, config.rateAuthBurst, now_),
      lockout_(config.lockAccountFailures, config.lockAccountSeconds, config.lockAddressFailures,
               config.lockAddressSeconds, now_),
      hashQueue_(config.hashThreads, static_cast<std::size_t>(config.hashQueue)) {
    auto db = DbPool::open(config_.db, config_.dbBusyMs);
    store_.prepare(*db, config_.achievements);
    writer_ = std::make_unique<WriteQueue>(std::move(db));
}

RankService::~RankService() = default;

bool RankService::healthy() {
    try {
        auto db = readers_.lease();
        auto q = db->query("SELECT 1");
        return q->step() && q->int64(0) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

void RankService::answer(std::string content, const std::string& address, Done done) {
    auto started = std::chrono::steady_clock::now();
    // A form encoder that left '+' unescaped turns it into a space on the way.
    for (char& c : content) {
        if (c == ' ') c = '+';
    }
    std::int64_t type = 0;
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, content, config_.protocolKey, config_.protocolMode);
    json request = plain ? json::parse(*plain, nullptr, false) : json();
    bool decoded = plain && !request.is_discarded() && request.is_object();
    if (decoded) type = typeOf(request);
    const bool hashes = type == 1 || type == 5;
    // Every post counts against its address, undecodable ones included.
    bool allowed = byAddress_.allow(address) && (!hashes || authByAddress_.allow(address));
    if (!allowed) return done(finish(errorAnswer(type, code::TooOften), type, address, started));
    if (!decoded) return done(finish(errorAnswer(0, code::InvalidRequest), type, address, started));
    if (!hashes) return done(finish(handle(request, address), type, address, started));
    // Register and login wait for a hash on threads of their own, so a flood of them holds no
    // HTTP worker and other requests never queue behind them; a full queue answers at once.
    auto job = [this, request = std::move(request), address, type, started, done]() {
        done(finish(handle(request, address), type, address, started));
    };
    if (!hashQueue_.submit(job)) {
        log_.write("hash_queue_full", {{"type", type}, {"addr", address}});
        done(finish(errorAnswer(type, code::TooOften), type, address, started));
    }
}

std::optional<std::string> RankService::answerContent(std::string content, const std::string& address) {
    std::promise<std::optional<std::string>> result;
    auto future = result.get_future();
    answer(std::move(content), address, [&result](std::optional<std::string> a) { result.set_value(std::move(a)); });
    return future.get();
}

std::optional<std::string> RankService::finish(const json& answer, std::int64_t type, const std::string& address,
                                               std::chrono::steady_clock::time_point started) {
    if (log_.enabled()) {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        log_.write("request", {{"type", type},
                               {"addr", address},
                               {"state", answer.value("state", 0)},
                               {"error", answer.value("error", 0)},
                               {"us", us.count()}});
    }
    return rt::Cipher::encrypt(rt::Cipher::Algo::DES, answer.dump(-1, ' ', false, json::error_handler_t::replace),
                               config_.protocolKey, config_.protocolMode);
}

json RankService::handle(const json& request, const std::string& address) {
    std::int64_t type = typeOf(request);
    try {
        json answer = dispatch(type, request, address);
        answer["state"] = 0;
        answer["type"] = type;
        return answer;
    } catch (const RankError& e) {
        return errorAnswer(type, e.code());
    } catch (const SqliteError& e) {
        log_.write("storage_error", {{"type", type}, {"sqlite", e.code()}, {"what", e.what()}});
        return errorAnswer(type, code::StorageFailed);
    } catch (const std::exception& e) {
        log_.write("internal_error", {{"type", type}, {"what", e.what()}});
        return errorAnswer(type, code::StorageFailed);
    }
}

json RankService::dispatch(std::int64_t type, const json& request, const std::string& address) {
    switch (type) {
        case 1: return registerPlayer(request);
        case 2: return changeName(request);
        case 3: return uploadScore(request);
        case 4: return ranks(request, false);
        case 5: return login(request, address);
        case 6: return ranks(request, true);
        case 7: return saveData(request);
        case 8: return loadData(request);
        case 9: return updateAchievement(request);
        case 10: return listAchievements(request);
        default: throw RankError(code::InvalidRequest);
    }
}

std::int64_t RankService::requirePlayer(SqliteDb& db, const json& request) {
    const std::string& key = RequestReader(request).text("keyId", kKeyBytes);
    if (!byKey_.allow(key)) throw RankError(code::TooOften);
    auto player = store_.playerForKey(db, key);
    if (!player) throw RankError(code::NoSuchUser);
    return *player;
}

json RankService::write(WriteQueue::Job job) {
    auto outcome = writer_->run(std::move(job));
    if (outcome.error != 0) throw RankError(outcome.error);
    return std::move(outcome.answer);
}

json RankService::registerPlayer(const json& request) {
    RequestReader r(request);
    const auto& name = r.text("playername", kNameBytes);
    const auto& userName = r.text("username", kNameBytes);
    const auto& password = r.text("passworld", kNameBytes);
    if (!NameRules::nickname(name)) throw RankError(code::InvalidPlayerName);
    if (!NameRules::userName(userName)) throw RankError(code::InvalidUserName);
    if (!NameRules::password(password)) throw RankError(code::InvalidPassword);
    {
        // Saves the cost of a hash for the common "name taken" case; the insert still decides.
        auto db = readers_.lease();
        if (store_.playerByUserName(*db, userName)) throw RankError(code::NameTaken);
    }
    auto hash = hasher_.hash(password);
    if (!hash) throw RankError(code::StorageFailed);
    std::int64_t nowMs = now_();
    json answer = write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        std::int64_t id = store_.addPlayer(db, userName, *hash, name, nowMs);
        return json{{"Kid", store_.newSession(db, id, nowMs)}, {"playerId", std::to_string(id)}, {"playerName", name}};
    });
    log_.write("register", {{"player", answer["playerId"]}});
    return answer;
}

json RankService::login(const json& request, const std::string& address) {
    RequestReader r(request);
    const auto& userName = r.text("username", kNameBytes);
    const auto& password = r.text("passworld", kNameBytes);
    std::optional<RankStore::Player> player;
    {
        auto db = readers_.lease();
        player = store_.playerByUserName(*db, userName);
    }
    // A locked login answers "wrong password" whatever was sent, so the lock is not revealed.
    if (!lockout_.tryAttempt(player ? player->id : 0, address)) throw RankError(code::WrongPassword);
    if (!player) throw RankError(code::NoSuchUser);
    if (!hasher_.verify(player->passwordHash, password)) {
        log_.write("login_failed", {{"player", player->id}, {"addr", address}});
        throw RankError(code::WrongPassword);
    }
    lockout_.succeeded(player->id, address);
    std::int64_t nowMs = now_();
    std::int64_t id = player->id;
    return write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        return json{{"Kid", store_.newSession(db, id, nowMs)},
                    {"playerId", std::to_string(id)},
                    {"playerName", store_.playerName(db, id)}};
    });
}

json RankService::changeName(const json& request) {
    std::int64_t player = [&] {
        auto db = readers_.lease();
        return requirePlayer(*db, request);
    }();
    const auto& name = RequestReader(request).text("playername", kNameBytes);
    if (!NameRules::nickname(name)) throw RankError(code::InvalidPlayerName);
    return write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        store_.setPlayerName(db, player, name);
        return json::object();
    });
}

json RankService::uploadScore(const json& request) {
    std::int64_t player = [&] {
        auto db = readers_.lease();
        return requirePlayer(*db, request);
    }();
    RequestReader r(request);
    double score = r.number("score", kScoreLimit);
    std::int64_t rankType = r.integer("rankType");
    std::int64_t boardId = r.integer("id");
    bool override = r.boolean("override");
    std::int64_t gameid = r.integer("gameid");
    // Boards come from the operator's list; players cannot create others.
    if (!config_.boardListed(gameid, boardId)) throw RankError(code::NoSuchBoard);
    std::int64_t nowMs = now_();
    return write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        auto up = store_.upload(db, gameid, boardId, player, score, rankType, override, nowMs);
        // The rank comes from the board's order once the score is committed into it.
        after = [this, gameid, boardId, player, up](SqliteDb& db, json& answer) {
            try {
                answer["rank"] = cache_.apply(db, gameid, boardId, player, up.topScore, up.seq);
            } catch (...) {
                cache_.drop(gameid, boardId);
                throw;
            }
        };
        return entry(player, store_.playerName(db, player), 0, up.topScore, up.isBreaking);
    });
}

json RankService::ranks(const json& request, bool aroundMe) {
    auto db = readers_.lease();
    std::int64_t player = requirePlayer(*db, request);
    RequestReader r(request);
    std::int64_t begin = r.integer("begin", -kPosLimit, kPosLimit);
    std::int64_t end = r.integer("end", -kPosLimit, kPosLimit);
    std::int64_t boardId = r.integer("id");
    std::int64_t gameid = r.integer("gameid");
    const std::int64_t maxRows = config_.maxRows;

    if (!config_.boardListed(gameid, boardId)) throw RankError(code::NoSuchBoard);

    std::int64_t total = 0, myRank = 0, offset = 0;
    double myScore = 0;
    std::vector<RankIndex::Entry> rows;
    // A listed board without uploads yet has no order to read: it is simply empty.
    cache_.read(*db, gameid, boardId, [&](const RankIndex& index) {
        total = index.size();
        myRank = index.rankOf(player);
        if (myRank > 0) myScore = index.find(player)->score;
        std::int64_t count = 0;
        if (!aroundMe) {
            offset = std::max<std::int64_t>(begin, 0);
            count = end < offset ? 0 : std::min(end - offset + 1, maxRows);
        } else {
            // `begin - 1` rows above the player, `end` below; shifted, not cut, at the board's ends.
            std::int64_t above = std::max<std::int64_t>(begin - 1, 0);
            std::int64_t below = std::max<std::int64_t>(end, 0);
            count = std::min(above + 1 + below, maxRows);
            // A window cut to the row limit keeps the asked share of rows above the player.
            if (above + below > count - 1) above = (above * (count - 1) + (above + below) / 2) / (above + below);
            offset = myRank > 0 ? myRank - 1 - above : 0;
            offset = std::max<std::int64_t>(0, std::min(offset, total - count));
        }
        rows = index.slice(offset, count);
    });
    json me = rankEntries(*db, {{myScore, 0, player}}, 0)[0];
    me["rank"] = myRank;
    json list = rankEntries(*db, rows, offset);
    std::size_t len = list.size();
    return {{"len", len}, {"ranks", std::move(list)}, {"myRank", std::move(me)}, {"total", total}};
}

json RankService::rankEntries(SqliteDb& db, const std::vector<RankIndex::Entry>& rows, std::int64_t offset) {
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const auto& r : rows) ids.push_back(r.playerId);
    auto names = store_.playerNames(db, ids);
    json list = json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto it = names.find(rows[i].playerId);
        list.push_back(entry(rows[i].playerId, it == names.end() ? std::string() : it->second,
                             offset + 1 + std::int64_t(i), rows[i].score));
    }
    return list;
}

json RankService::saveData(const json& request) {
    std::int64_t player = [&] {
        auto db = readers_.lease();
        return requirePlayer(*db, request);
    }();
    RequestReader r(request);
    const auto& data = r.text("json", kSaveBytes);
    std::int64_t slot = r.integer("id");
    std::int64_t gameid = r.integer("gameid");
    if (slot < 1 || slot > 3) throw RankError(code::WrongSaveId);
    // Saves stop before the disk is full, so score uploads go on working.
    if (config_.saveMinFreeBytes > 0) {
        auto dir = std::filesystem::absolute(config_.db).parent_path();
        struct statvfs fs{};
        if (::statvfs(dir.c_str(), &fs) == 0 &&
            std::uint64_t(fs.f_bavail) * std::uint64_t(fs.f_frsize) < config_.saveMinFreeBytes) {
            log_.write("save_refused_low_disk", {{"player", player}});
            throw RankError(code::StorageFailed);
        }
    }
    std::int64_t nowMs = now_();
    return write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        store_.save(db, player, gameid, slot, data, nowMs);
        return json::object();
    });
}

json RankService::loadData(const json& request) {
    auto db = readers_.lease();
    ReadTransaction snapshot(*db);
    std::int64_t player = requirePlayer(*db, request);
    std::int64_t gameid = RequestReader(request).integer("gameid");
    auto slots = store_.load(*db, player, gameid);
    if (!slots) throw RankError(code::NoLoadData);
    return {{"value1", (*slots)[0]}, {"value2", (*slots)[1]}, {"value3", (*slots)[2]}};
}

namespace {
json achievementJson(const AchievementDef& d, const RankStore::Progress& p) {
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
    std::optional<AchievementDef> def;
    std::int64_t player = 0;
    RequestReader r(request);
    {
        auto db = readers_.lease();
        player = requirePlayer(*db, request);
        def = store_.achievement(*db, r.integer("gameid"), r.integer("aid"));
    }
    std::int64_t point = r.integer("point", 0, kPosLimit);
    const auto& value = r.text("value", kValueBytes);
    if (!def) throw RankError(code::NoSuchAchievement);
    std::int64_t nowMs = now_();
    return write([&](SqliteDb& db, WriteQueue::AfterCommit&) { return achievementJson(*def, store_.progress(db, player, *def, point, value, nowMs)); });
}

json RankService::listAchievements(const json& request) {
    auto db = readers_.lease();
    ReadTransaction snapshot(*db);
    std::int64_t player = requirePlayer(*db, request);
    std::int64_t gameid = RequestReader(request).integer("gameid");
    json list = json::array();
    for (const auto& [def, progress] : store_.achievements(*db, player, gameid)) {
        list.push_back(achievementJson(def, progress));
    }
    std::size_t len = list.size();
    return {{"len", len}, {"achievements", std::move(list)}};
}

}  // namespace rankd
