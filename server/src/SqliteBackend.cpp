/*
 * Serves the ranking service from one SQLite file. Reads lease a connection from a pool, while
 * changes go as jobs to a write queue that owns a connection of its own. A job returns its answer
 * as JSON and may set an after-commit step, which brings the board orders, names and login keys
 * held in memory into line with what was committed. Rank lists combine those orders with the
 * names, with a variant that gives up rather than touch the database. Code that fills a cache from
 * a query notes the cache's generation first, so that a change made in between can be noticed.
 */
#include "SqliteBackend.h"

#include <filesystem>

#include <sys/statvfs.h>

#include "RankError.h"
#include "ReadTransaction.h"

namespace rankd {

using nlohmann::json;

// Config and log are kept as references, so both must outlive the backend. Members are built in
// their declared order: the database lock comes before the reader pool and the writer's
// connection, so a database in use is refused before either is set up.
SqliteBackend::SqliteBackend(const RankConfig& config, NowFn now, ServerLog& log)
    : config_(config),
      log_(log),
      lock_(config.db),
      store_(config.sessionsPerPlayer, config.saveGamesPerPlayer, config.saveBytesPerPlayer),
      readers_(config.db, config.dbBusyMs),
      byKey_(config.rateKeyPerSec, config.rateKeyBurst, now),
      lockout_(config.lockAccountFailures, config.lockAccountSeconds, config.lockAddressFailures,
               config.lockAddressSeconds, now),
      now_(now) {
    auto db = DbPool::open(config_.db, config_.dbBusyMs);
    // The tables are prepared on the connection that the queue then takes over, so no job can run
    // before this has finished.
    store_.prepare(*db, config_.achievements);
    writer_ = std::make_unique<WriteQueue>(std::move(db));
}

// Members go in reverse order of declaration. The write queue therefore ends before the caches and
// the store, which its jobs reach through `this`, and the database lock goes after the
// connections. Keep that order when adding members.
SqliteBackend::~SqliteBackend() = default;

// Tests the read side only. A failure to get a connection counts as unhealthy too, because the
// lease is taken inside the try.
bool SqliteBackend::healthy() {
    try {
        auto db = readers_.lease();
        auto q = db->query("SELECT 1");
        return q->step() && q->int64(0) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Blocks until the job has an outcome, including what its after-commit step put into the answer
// (upload reads its rank from there), and turns an error code back into an exception for the
// caller.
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
    if (auto known = keys_.get(key)) return known;
    // Taken before the query so that put can tell whether the keys were cleared in the meantime.
    // Taken after it, a key trimmed between the query and the put could be kept as still valid.
    auto readAt = keys_.generation();
    auto db = readers_.lease();
    auto player = store_.playerForKey(*db, key);
    if (player) keys_.put(key, *player, readAt);  // unknown keys are not kept: they come from outside
    return player;
}

RankBackend::Session SqliteBackend::addPlayer(const std::string& userName, const std::string& hash,
                                             const std::string& name, std::int64_t nowMs) {
    // Capturing by reference works because write waits for the job to end; uploadJob, whose job
    // can outlive its caller's frame, copies instead. The id comes first because the key is stored
    // for it.
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        std::int64_t id = store_.addPlayer(db, userName, hash, name, nowMs);
        return json{{"key", newKey(db, id, nowMs, after)}, {"id", id}};
    });
    return {a["key"], a["id"], name};
}

RankBackend::Session SqliteBackend::newSession(std::int64_t playerId, std::int64_t nowMs) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        return json{{"key", newKey(db, playerId, nowMs, after)}, {"name", store_.playerName(db, playerId)}};
    });
    return {a["key"], playerId, a["name"]};
}

// Assigning `after` replaces whatever was there, so a job that calls this must not set a step of
// its own afterwards, or trimmed keys would stay known.
std::string SqliteBackend::newKey(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs,
                                  WriteQueue::AfterCommit& after) {
    bool trimmed = false;
    std::string key = store_.newSession(db, playerId, nowMs, trimmed);
    // The player's oldest keys stopped working: none of them may still be known.
    if (trimmed) after = [this](SqliteDb&, json&) { keys_.clear(); };
    return key;
}

void SqliteBackend::setPlayerName(std::int64_t playerId, const std::string& name) {
    write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        store_.setPlayerName(db, playerId, name);
        // The name is forgotten only after the commit. Erased earlier, a reader could fetch the
        // old name from the database again and keep it past the change.
        after = [this, playerId](SqliteDb&, json&) { names_.erase(playerId); };
        return json::object();
    });
}

namespace {
// Needs the final answer: "rank" is added by the after-commit step and is missing from what the
// job itself returns.
RankBackend::Upload uploadOf(const json& a) { return {a["top"], a["breaking"], a["rank"], a["name"]}; }
}  // namespace

RankBackend::Upload SqliteBackend::upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                         double score, std::int64_t rankType, bool override, std::int64_t nowMs) {
    return uploadOf(write(uploadJob(gameid, boardId, playerId, score, rankType, override, nowMs)));
}

bool SqliteBackend::uploadAsync(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                                std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) {
    auto job = uploadJob(gameid, boardId, playerId, score, rankType, override, nowMs);
    // `done` is copied into the callback because it is needed again below when the queue refuses
    // the job. In that case it runs on the calling thread, before this method returns.
    bool queued = writer_->submit(std::move(job), [done](WriteQueue::Outcome outcome) {
        if (outcome.error != 0) return done(outcome.error, Upload{});
        done(0, uploadOf(outcome.answer));
    });
    if (!queued) done(code::StorageFailed, Upload{});
    // True in both cases, since the result, a refusal included, is delivered through `done`.
    return true;
}

WriteQueue::Job SqliteBackend::uploadJob(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                         double score, std::int64_t rankType, bool override, std::int64_t nowMs) {
    // Everything is captured by value: with uploadAsync the job may run after the caller's
    // arguments are gone.
    return [=, this](SqliteDb& db, WriteQueue::AfterCommit& after) {
        std::string name;
        {
            // A hidden (banned) player's scores are not taken.
            auto q = db.query("SELECT hidden, player_name FROM players WHERE id = ?1");
            // Checked inside the job rather than before queuing, so a ban that the writer handled
            // ahead of this upload already counts. The inner scope releases the query before the
            // store works on the same connection.
            q->bind(1, playerId);
            if (q->step()) {
                if (q->int64(0) != 0) throw RankError(code::InvalidRequest);
                name = q->text(1);
            }
        }
        auto up = store_.upload(db, gameid, boardId, playerId, score, rankType, override, nowMs);
        // The rank comes from the board's order once the score is committed into it.
        after = [this, gameid, boardId, playerId, up](SqliteDb& conn, json& answer) {
            // The score is already committed here, so a failure cannot undo it. Dropping the board
            // keeps an order without this score from being served; the next read with a connection
            // loads it afresh. The rethrow still reports the failure.
            try {
                answer["rank"] = cache_.apply(conn, gameid, boardId, playerId, up.topScore, up.seq);
            } catch (...) {
                cache_.drop(gameid, boardId);
                throw;
            }
        };
        return json{{"top", up.topScore}, {"breaking", up.isBreaking}, {"name", std::move(name)}};
    };
}

bool SqliteBackend::pickRows(SqliteDb* db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                             const Placement& place, Ranks& out) {
    // Size, stamp, rank and rows are all taken from the index in one call, so they describe the
    // same order. Reading them in separate calls could mix two states of the board.
    auto pick = [&](const RankIndex& index) {
        out.total = index.size();
        out.orderStamp = index.stamp();
        out.myRank = index.rankOf(playerId);
        // A rank above 0 means the player has an entry, which is what allows find's result to be
        // dereferenced. Otherwise myScore keeps its default.
        if (out.myRank > 0) out.myScore = index.find(playerId)->score;
        // The window is chosen only now because it may depend on the player's rank, as in a list
        // around the caller.
        auto w = place(out.total, out.myRank);
        out.offset = w.offset;
        auto rows = index.slice(w.offset, w.count);
        out.rows.reserve(rows.size());
        for (const auto& r : rows) out.rows.push_back({r.playerId, r.score, std::string()});
    };
    return db ? cache_.read(*db, gameid, boardId, pick) : cache_.readLoaded(gameid, boardId, pick);
}

RankBackend::Ranks SqliteBackend::ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                        const Placement& place) {
    auto db = readers_.lease();
    Ranks out;
    // A listed board without uploads yet has no order to read: it is simply empty.
    pickRows(&*db, gameid, boardId, playerId, place, out);
    // Before any name is read: a rename after this leaves the stamp behind.
    out.namesStamp = names_.generation();
    // Names from memory; those not known yet come from one query.
    out.myName = names_.get(playerId).value_or(std::string());
    // The caller can be in here twice. With rows for players 7, 8 and 9, only 8 known and 9
    // asking, it becomes 9, 7, 9; results are looked up by id, so both places for 9 are filled.
    std::vector<std::int64_t> missing;
    if (out.myName.empty()) missing.push_back(playerId);
    for (auto& r : out.rows) {
        auto name = names_.get(r.playerId);
        if (name) r.name = std::move(*name);
        else missing.push_back(r.playerId);
    }
    if (missing.empty()) return out;
    // Read again rather than reusing namesStamp: for the cache only renames since just before this
    // query matter, while the list's stamp has to stay the one taken before its first name was
    // read.
    auto readAt = names_.generation();
    auto names = store_.playerNames(*db, missing);
    for (const auto& [id, name] : names) names_.put(id, name, readAt);
    // A player without a row in the result gets an empty name instead of failing the whole list.
    auto nameOf = [&](std::int64_t id) {
        auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    };
    if (out.myName.empty()) out.myName = nameOf(playerId);
    for (auto& r : out.rows) {
        if (r.name.empty()) r.name = nameOf(r.playerId);
    }
    return out;
}

// All or nothing: a board that is not loaded or a single unknown name gives nullopt, and nothing
// is fetched to fill the gap. So nullopt does not mean that the board is empty; ranks can still
// answer.
std::optional<RankBackend::Ranks> SqliteBackend::ranksFromMemory(std::int64_t gameid, std::int64_t boardId,
                                                                 std::int64_t playerId, const Placement& place) {
    Ranks out;
    if (!pickRows(nullptr, gameid, boardId, playerId, place, out)) return std::nullopt;
    // As in ranks, the stamp is read before the names, so a rename during the loop leaves the list
    // with an old stamp, not a new stamp on an old name.
    out.namesStamp = names_.generation();
    auto myName = names_.get(playerId);
    if (!myName) return std::nullopt;
    out.myName = std::move(*myName);
    for (auto& r : out.rows) {
        auto name = names_.get(r.playerId);
        if (!name) return std::nullopt;
        r.name = std::move(*name);
    }
    return out;
}

void SqliteBackend::save(std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& data,
                         std::int64_t nowMs) {
    // Saves stop before the disk is full, so score uploads go on working.
    if (config_.saveMinFreeBytes > 0) {
        // Made absolute first because a bare file name has no parent: "rank.db" alone would give
        // an empty directory, while "/data/rank.db" gives "/data".
        auto dir = std::filesystem::absolute(config_.db).parent_path();
        struct statvfs fs{};
        // If the free space cannot be read, the save goes ahead. The factors are widened before
        // multiplying so the product is computed in 64 bits: 1000 free blocks of 4096 bytes make
        // 4096000, which a minimum of 5000000 would refuse.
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
    // Keeps whatever queries the store makes on one state of the database. Declared after the
    // lease, it ends before the connection goes back to the pool.
    ReadTransaction snapshot(*db);
    std::vector<std::pair<AchievementDef, Progress>> out;
    for (auto& [def, p] : store_.achievements(*db, playerId, gameid)) out.push_back({def, {p.point, p.value}});
    return out;
}

std::pair<std::int64_t, std::int64_t> SqliteBackend::counts() {
    auto db = readers_.lease();
    // One statement, so both counts come from the same state; a select without FROM yields one
    // row, which is why the result of step is not tested.
    auto q = db->query("SELECT (SELECT count(*) FROM boards), (SELECT count(*) FROM players)");
    q->step();
    return {q->int64(0), q->int64(1)};
}

std::vector<RankBackend::PlayerInfo> SqliteBackend::findPlayers(const std::string& text, int limit) {
    auto db = readers_.lease();
    // ?1 stands in both conditions but is bound once. The doubled backslash reaches SQLite as a
    // single one, the escape character that the pattern has to use.
    auto q = db->query(
        "SELECT id, username, player_name, hidden FROM players WHERE player_name LIKE ?1 ESCAPE '\\' "
        "OR username LIKE ?1 ESCAPE '\\' ORDER BY id LIMIT ?2");
    q->bind(1, likePattern(text)).bind(2, std::int64_t(limit));
    std::vector<PlayerInfo> out;
    while (q->step()) out.push_back({q->int64(0), q->text(1), q->text(2), q->int64(3) != 0});
    return out;
}

std::optional<RankBackend::PlayerInfo> SqliteBackend::playerInfo(std::int64_t playerId) {
    auto db = readers_.lease();
    auto q = db->query("SELECT id, username, player_name, hidden FROM players WHERE id = ?1");
    q->bind(1, playerId);
    if (!q->step()) return std::nullopt;
    return PlayerInfo{q->int64(0), q->text(1), q->text(2), q->int64(3) != 0};
}

std::vector<RankBackend::ScoreInfo> SqliteBackend::scoresOf(std::int64_t playerId) {
    auto db = readers_.lease();
    // There is no test of `hidden`, so a banned player's scores are listed as well.
    auto q = db->query(
        "SELECT gameid, board_id, score, reached_at FROM scores WHERE player_id = ?1 ORDER BY gameid, board_id");
    q->bind(1, playerId);
    std::vector<ScoreInfo> out;
    while (q->step()) out.push_back({q->int64(0), q->int64(1), q->real(2), q->int64(3)});
    return out;
}

std::vector<RankBackend::SaveInfo> SqliteBackend::savesOf(std::int64_t playerId) {
    auto db = readers_.lease();
    auto q = db->query("SELECT gameid, slot, data, updated_at FROM saves WHERE player_id = ?1 ORDER BY gameid, slot");
    q->bind(1, playerId);
    std::vector<SaveInfo> out;
    while (q->step()) out.push_back({q->int64(0), q->int64(1), q->text(2), q->int64(3)});
    return out;
}

// Must be called with the job's own connection, so that the entry belongs to the same write as the
// change it records.
void SqliteBackend::addAudit(SqliteDb& db, const AuditEntry& a) {
    db.query("INSERT INTO audit(at_ms, operator, action, target, reason) VALUES(?1, ?2, ?3, ?4, ?5)")
        ->bind(1, a.atMs)
        .bind(2, a.op)
        .bind(3, a.action)
        .bind(4, a.target)
        .bind(5, a.reason)
        .run();
}

bool SqliteBackend::removeScore(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId,
                                const AuditEntry& audit) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        // RETURNING yields a row only when a score was deleted, so step doubles as the test for
        // existence. When there was none, the player count, the audit and the cached order are
        // left alone.
        auto q = db.query("DELETE FROM scores WHERE gameid = ?1 AND board_id = ?2 AND player_id = ?3 RETURNING 1");
        q->bind(1, gameid).bind(2, boardId).bind(3, playerId);
        bool removed = q->step();
        q->run();
        if (!removed) return json{{"removed", false}};
        // The board keeps its own count of players, so a deleted score has to be taken off here in
        // the same job.
        db.query("UPDATE boards SET players = players - 1 WHERE gameid = ?1 AND board_id = ?2")
            ->bind(1, gameid)
            .bind(2, boardId)
            .run();
        addAudit(db, audit);
        // Dropped after the commit, since a reader reloading the board earlier would bring the
        // removed score back into memory.
        after = [this, gameid, boardId](SqliteDb&, json&) { cache_.drop(gameid, boardId); };
        return json{{"removed", true}};
    });
    return a["removed"];
}

bool SqliteBackend::setHidden(std::int64_t playerId, bool hidden, const AuditEntry& audit) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        // The `hidden != ?2` condition makes a repeat do nothing: hiding a player whose flag is
        // already 1 matches no row, so the answer is false and no audit entry is written. An
        // unknown id ends the same way.
        auto q = db.query("UPDATE players SET hidden = ?2 WHERE id = ?1 AND hidden != ?2 RETURNING 1");
        q->bind(1, playerId).bind(2, std::int64_t(hidden ? 1 : 0));
        bool changed = q->step();
        q->run();
        if (!changed) return json{{"changed", false}};
        addAudit(db, audit);
        // All boards are forgotten, not just one, because the player may have scores on many of
        // them.
        after = [this](SqliteDb&, json&) { cache_.clear(); };
        return json{{"changed", true}};
    });
    return a["changed"];
}

bool SqliteBackend::renamePlayer(std::int64_t playerId, const std::string& name, const AuditEntry& audit) {
    json a = write([&](SqliteDb& db, WriteQueue::AfterCommit& after) {
        // Unlike setHidden, the old value is not compared: setting the same name again counts as a
        // change and is audited. False means that no player has this id.
        auto q = db.query("UPDATE players SET player_name = ?2 WHERE id = ?1 RETURNING 1");
        q->bind(1, playerId).bind(2, name);
        bool changed = q->step();
        q->run();
        if (changed) {
            addAudit(db, audit);
            after = [this, playerId](SqliteDb&, json&) { names_.erase(playerId); };
        }
        return json{{"changed", changed}};
    });
    return a["changed"];
}

std::vector<RankBackend::AuditEntry> SqliteBackend::auditLog(int limit) {
    auto db = readers_.lease();
    // Ordered by id rather than by time, so entries with the same at_ms still have a fixed order.
    auto q = db->query("SELECT at_ms, operator, action, target, reason FROM audit ORDER BY id DESC LIMIT ?1");
    q->bind(1, std::int64_t(limit));
    std::vector<AuditEntry> out;
    while (q->step()) out.push_back({q->int64(0), q->text(1), q->text(2), q->text(3), q->text(4)});
    return out;
}

bool SqliteBackend::allowUpload(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId, int perMinute) {
    // A rate of zero or less means no limit, and leaving here also keeps such rates out of the
    // map.
    if (perMinute <= 0) return true;
    RateLimiter* limiter = nullptr;
    {
        std::lock_guard lock(uploadMutex_);
        auto& l = uploadLimits_[perMinute];
        // A rate of 30 per minute becomes 0.5 per second with a burst of 30. Boards with the same
        // rate share a limiter and are told apart by the key below.
        if (!l) l = std::make_unique<RateLimiter>(perMinute / 60.0, double(perMinute), now_);
        // The pointer stays good after the lock is released, because entries are not removed and
        // growth of the map does not move the limiter. The mutex guards only the map, so allow
        // must itself cope with concurrent calls.
        limiter = l.get();
    }
    // The colons keep ids from running together: 1 and 23 would otherwise read the same as 12 and
    // 3.
    return limiter->allow(std::to_string(playerId) + ":" + std::to_string(gameid) + ":" + std::to_string(boardId));
}

}  // namespace rankd
