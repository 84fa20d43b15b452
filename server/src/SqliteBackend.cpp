#include "SqliteBackend.h"

#include <filesystem>

#include <sys/statvfs.h>

#include "RankError.h"
#include "ReadTransaction.h"

namespace rankd {

using nlohmann::json;

SqliteBackend::SqliteBackend(const RankConfig& config, NowFn now, ServerLog& log)
    : config_(config),
      log_(log),
      lock_(config.db),
      store_(config.sessionsPerPlayer, config.saveGamesPerPlayer, config.saveBytesPerPlayer),
      readers_(config.db, config.dbBusyMs),
      byKey_(config.rateKeyPerSec, config.rateKeyBurst, now),
      lockout_(config.lockAccountFailures, config.lockAccountSeconds, config.lockAddressFailures,
               config.lockAddressSeconds, now) {
    auto db = DbPool::open(config_.db, config_.dbBusyMs);
    store_.prepare(*db, config_.achievements);
    writer_ = std::make_unique<WriteQueue>(std::move(db));
}

SqliteBackend::~SqliteBackend() = default;

bool SqliteBackend::healthy() {
    try {
        auto db = readers_.lease();
        auto q = db->query("SELECT 1");
        return q->step() && q->int64(0) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

json SqliteBackend::write(WriteQueue::Job job) {
    auto outcome = writer_->run(std::move(job));
    if (outcome.error != 0) throw RankError(outcome.error);
    return std::move(outcome.answer);
}

std::optional<RankBackend::Player> SqliteBackend::playerByUserName(const std::string& userName) {
    auto db = readers_.lease();
    auto p = store_.playerByUserName(*db, userName);
    if (!p) return std::nullopt;
    return Player{p->id, p->passwordHash, p->name};
}

std::optional<std::int64_t> SqliteBackend::playerForKey(const std::string& key) {
    auto db = readers_.lease();
    return store_.playerForKey(*db, key);
}

RankBackend::Session SqliteBackend::addPlayer(const std::string& userName, const std::string& hash,
                                             const std::string& name, std::int64_t nowMs) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        std::int64_t id = store_.addPlayer(db, userName, hash, name, nowMs);
        return json{{"key", store_.newSession(db, id, nowMs)}, {"id", id}};
    });
    return {a["key"], a["id"], name};
}

RankBackend::Session SqliteBackend::newSession(std::int64_t playerId, std::int64_t nowMs) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        return json{{"key", store_.newSession(db, playerId, nowMs)}, {"name", store_.playerName(db, playerId)}};
    });
    return {a["key"], playerId, a["name"]};
}

void SqliteBackend::setPlayerName(std::int64_t playerId, const std::string& name) {
    write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        store_.setPlayerName(db, playerId, name);
        return json::object();
    });
}

RankBackend::Upload SqliteBackend::upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                         double score, std::int64_t rankType, bool override, std::int64_t nowMs) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        auto up = store_.upload(db, gameid, boardId, playerId, score, rankType, override, nowMs);
        // The rank comes from the board's order once the score is committed into it.
        after = [this, gameid, boardId, playerId, up](SqliteDb& db, json& answer) {
            try {
                answer["rank"] = cache_.apply(db, gameid, boardId, playerId, up.topScore, up.seq);
            } catch (...) {
                cache_.drop(gameid, boardId);
                throw;
            }
        };
        return json{{"top", up.topScore}, {"breaking", up.isBreaking}, {"name", store_.playerName(db, playerId)}};
    });
    return {a["top"], a["breaking"], a["rank"], a["name"]};
}

RankBackend::Ranks SqliteBackend::ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                        const Placement& place) {
    auto db = readers_.lease();
    Ranks out;
    std::vector<RankIndex::Entry> rows;
    // A listed board without uploads yet has no order to read: it is simply empty.
    cache_.read(*db, gameid, boardId, [&](const RankIndex& index) {
        out.total = index.size();
        out.myRank = index.rankOf(playerId);
        if (out.myRank > 0) out.myScore = index.find(playerId)->score;
        auto w = place(out.total, out.myRank);
        out.offset = w.offset;
        rows = index.slice(w.offset, w.count);
    });
    std::vector<std::int64_t> ids{playerId};
    for (const auto& r : rows) ids.push_back(r.playerId);
    auto names = store_.playerNames(*db, ids);
    auto nameOf = [&](std::int64_t id) {
        auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    };
    out.myName = nameOf(playerId);
    for (const auto& r : rows) out.rows.push_back({r.playerId, r.score, nameOf(r.playerId)});
    return out;
}

void SqliteBackend::save(std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& data,
                         std::int64_t nowMs) {
    // Saves stop before the disk is full, so score uploads go on working.
    if (config_.saveMinFreeBytes > 0) {
        auto dir = std::filesystem::absolute(config_.db).parent_path();
        struct statvfs fs{};
        if (::statvfs(dir.c_str(), &fs) == 0 &&
            std::uint64_t(fs.f_bavail) * std::uint64_t(fs.f_frsize) < config_.saveMinFreeBytes) {
            log_.write("save_refused_low_disk", {{"player", playerId}});
            throw RankError(code::StorageFailed);
        }
    }
    write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        store_.save(db, playerId, gameid, slot, data, nowMs);
        return json::object();
    });
}

std::optional<std::array<std::string, 3>> SqliteBackend::load(std::int64_t playerId, std::int64_t gameid) {
    auto db = readers_.lease();
    return store_.load(*db, playerId, gameid);
}

std::optional<AchievementDef> SqliteBackend::achievement(std::int64_t gameid, std::int64_t aid) {
    auto db = readers_.lease();
    return store_.achievement(*db, gameid, aid);
}

RankBackend::Progress SqliteBackend::progress(std::int64_t playerId, const AchievementDef& def, std::int64_t point,
                                              const std::string& value, std::int64_t nowMs) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit&) {
        auto p = store_.progress(db, playerId, def, point, value, nowMs);
        return json{{"point", p.point}, {"value", p.value}};
    });
    return {a["point"], a["value"]};
}

std::vector<std::pair<AchievementDef, RankBackend::Progress>> SqliteBackend::achievements(std::int64_t playerId,
                                                                                        std::int64_t gameid) {
    auto db = readers_.lease();
    ReadTransaction snapshot(*db);
    std::vector<std::pair<AchievementDef, Progress>> out;
    for (auto& [def, p] : store_.achievements(*db, playerId, gameid)) out.push_back({def, {p.point, p.value}});
    return out;
}

}  // namespace rankd
