// PgBackend: set-up and health, players and sessions, scores and rank lists (Redis first, then
// PostgreSQL), saves and achievements, shared limits.
#include "PgBackend.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <set>

#include <pqxx/pqxx>
#include <sodium.h>

#include "LoginLockout.h"
#include "PgRankCount.h"
#include "PgSchemaSql.h"
#include "RankError.h"
#include "RankStore.h"
#include "StorageError.h"

namespace rankd {

namespace {

using ReadSnapshot = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

// Doubles go to PostgreSQL as text with every digit, so fractional and large scores are exact.
std::string exact(double d) { return PgRankCount::exact(d); }

// Scores are selected as score::text and parsed here, the way back from exact(), so no digits are
// lost in between.
double toDouble(const pqxx::field& f) { return std::strtod(f.c_str(), nullptr); }

// sodium_bin2hex also writes a terminating zero, so the buffer is one longer than the digits and
// pop_back() drops it: 32 bytes need 65 characters and give a text of 64.
std::string hex(const std::string& bytes) {
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    out.pop_back();
    return out;
}

// Two digits make one byte, so half the text's length is enough; len then cuts the string to what
// was decoded. The texts passed in come from PostgreSQL's encode(..., 'hex').
std::string unhex(const std::string& text) {
    std::string out(text.size() / 2, '\0');
    std::size_t len = 0;
    sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr, &len,
                   nullptr);
    out.resize(len);
    return out;
}

// The name under which a session key appears in the sessions table, the upload queue and the rate
// buckets; the raw key itself goes into no statement here.
std::string keyName(const std::string& key) { return hex(RankStore::keyHash(key)); }

// Runs a statement prepared once per connection (named after its text), so PostgreSQL parses
// and plans it once rather than on every request.
template <typename... Args>
pqxx::result prepared(pqxx::transaction_base& t, const std::string& sql, const Args&... args) {
    // The name is derived from the text, so the same SQL gets the same name wherever it is used
    // and different callers share one prepared statement per connection.
    const std::string name = "s" + std::to_string(std::hash<std::string>{}(sql));
    t.conn().prepare(name, sql);
    return t.exec_prepared(name, args...);
}

// How often ranks() tries Redis, with a rebuild after each stale read, before PostgreSQL answers
// instead.
constexpr int kReadAttempts = 3;
// A change of a board made outside the upload batches (a removal, a ban): its count and a new
// version on the board's first counter.
constexpr const char* kCountChange =
    "INSERT INTO board_counts AS c (gameid, board_id, shard, players, version) VALUES($1, $2, 0, $3, 1) "
    "ON CONFLICT (gameid, board_id, shard) DO UPDATE SET players = c.players + excluded.players, "
    "version = c.version + 1";
// takeToken() deletes idle buckets once in this many calls on this server, so the cost of the
// sweep is spread thin.
constexpr std::uint64_t kSweepEvery = 4096;
constexpr int kRankCounters = 4;
// Start-up (the schema, Redis rebuilds) is not a request: it may take longer than db_busy_ms.
constexpr int kStartupMs = 30000;

// The deadline of the store calls under way on this thread: the outermost guarded() call sets
// it, the calls inside share it, so a request waits for the store db_busy_ms at most.
thread_local PgPool::Clock::time_point tDeadline{};
// Nesting depth of DeadlineScope on this thread; tDeadline means something only while this is
// above zero.
thread_local int tDepth = 0;

// Only the scope that raises the depth from 0 to 1 sets the deadline. With busyMs 1000, a nested
// call that starts 600 ms in has 400 ms left, not a new 1000.
struct DeadlineScope {
    explicit DeadlineScope(int busyMs) {
        if (tDepth++ == 0) tDeadline = PgPool::Clock::now() + std::chrono::milliseconds(busyMs);
    }
    ~DeadlineScope() { --tDepth; }
    DeadlineScope(const DeadlineScope&) = delete;
    DeadlineScope& operator=(const DeadlineScope&) = delete;
};

}  // namespace

// Runs fn under the thread's deadline and turns whatever it throws into the two errors callers
// know. fn can run twice, the second time from its start with a new lease. RankError passes
// through because it is an answer (a taken name, a full quota), not a failure. A RedisError
// leaving fn would come out as a StorageError, so code that wants to fall back to PostgreSQL has
// to catch it before it gets here.
template <typename Fn>
auto PgBackend::guarded(const char* what, Fn&& fn) -> decltype(fn()) {
    DeadlineScope scope(config_.dbBusyMs);
    for (int attempt = 0;; ++attempt) {
        try {
            return fn();
        } catch (const pqxx::broken_connection& e) {
            // Taken before the choice below because it decides two things: whether a second
            // attempt is allowed, and whether the message speaks of the deadline or of the
            // connection.
            const bool late = PgPool::Clock::now() >= tDeadline;
            // A pooled connection that PostgreSQL dropped (a restart): its transaction did not
            // commit (a commit of unknown outcome throws in_doubt_error instead), so once more
            // on a fresh connection while the deadline allows.
            if (attempt == 0 && !late) continue;
            throw StorageError(std::string(what) + ": " + (late ? "no answer before the deadline" : e.what()));
        } catch (const RankError&) {
            throw;
        } catch (const StorageError&) {
            throw;
        } catch (const std::exception& e) {
            throw StorageError(std::string(what) + ": " + e.what());
        }
    }
}

// Inside guarded() the wait for a connection counts against the shared deadline. Outside it
// tDeadline may be left over from an earlier call on this thread, so it is not used.
PgPool::Lease PgBackend::lease() {
    return tDepth > 0 ? pool_.lease(tDeadline) : pool_.lease();
}

// Runs one statement without a transaction block and hands the result to map while the connection
// is still leased. map runs inside guarded(), so a failed conversion also becomes a StorageError.
// Its return type is the return type of read().
template <typename Map, typename... Args>
auto PgBackend::read(const char* what, const char* sql, Map&& map, const Args&... args) {
    return guarded(what, [&] {
        auto c = lease();
        pqxx::nontransaction n(*c);
        return map(prepared(n, sql, args...));
    });
}

// Like read(), but converts row by row into a vector. r[0] appears only inside decltype and is not
// evaluated, so an empty result is fine and gives an empty vector.
template <typename Map, typename... Args>
auto PgBackend::readRows(const char* what, const char* sql, Map&& row, const Args&... args) {
    auto all = [&](const pqxx::result& r) {
        std::vector<decltype(row(r[0]))> out;
        out.reserve(r.size());
        for (const auto& each : r) out.push_back(row(each));
        return out;
    };
    return read(what, sql, all, args...);
}

// Start-up runs in a fixed order: schema and achievement definitions, then the check of the Redis
// sets, then the writer. The outer DeadlineScope makes all guarded() calls in here, rebuilds
// included, share one limit of kStartupMs instead of taking dbBusyMs each. A PostgreSQL failure
// leaves the constructor as a StorageError; a Redis failure is logged and start-up goes on.
PgBackend::PgBackend(const RankConfig& config, NowFn now, ServerLog& log)
    : config_(config),
      now_(std::move(now)),
      log_(log),
      pool_(config.pg, config.pgConnections, config.dbBusyMs),
      counters_(kRankCounters) {
    if (config_.pg.empty()) throw StorageError("store = postgres needs the pg setting");
    DeadlineScope startup(kStartupMs);
    guarded("schema", [&] {
        auto c = lease();
        pqxx::work w(*c);
        // Held until the transaction ends, so servers that start together apply the schema and the
        // definitions one after the other.
        w.exec("SELECT pg_advisory_xact_lock(72736100)");
        w.exec(kPgSchemaSql);
        // The configuration is the source of the definitions: one that was taken out of it
        // disappears here. Delete and inserts share a transaction, so other connections see the
        // old set until the commit and not an empty table.
        w.exec("DELETE FROM achievement_defs");
        for (const auto& a : config_.achievements) {
            // After the delete a conflict can only come from the same gameid and aid listed twice
            // in the configuration; the later entry then wins.
            prepared(w, 
                "INSERT INTO achievement_defs(gameid, aid, name, max_point, score, a_type, ex_data) "
                "VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (gameid, aid) DO UPDATE SET name = excluded.name, "
                "max_point = excluded.max_point, score = excluded.score, a_type = excluded.a_type, "
                "ex_data = excluded.ex_data",
                a.gameid, a.aid, a.name, a.maxPoint, a.score, a.aType, a.exData);
        }
        w.commit();
        return 0;
    });
    if (!config_.redis.empty()) {
        // Half of dbBusyMs, but at least 100: a setting of 1500 gives 750, one of 150 gives 100.
        redis_ = std::make_unique<RedisClient>(config_.redis, std::max(100, config_.dbBusyMs / 2));
        index_ = std::make_unique<RedisRankIndex>(*redis_, config_.redisPrefix);
        // Whatever Redis lost while no server ran is rebuilt now rather than by the first reader.
        std::vector<std::pair<std::int64_t, std::int64_t>> stale;
        guarded("boards", [&] {
            auto c = lease();
            pqxx::nontransaction n(*c);
            // The join returns one row per counter shard; the map folds them into one version list
            // per board.
            std::map<std::pair<std::int64_t, std::int64_t>, RedisRankIndex::Versions> boards;
            for (const auto& row : n.exec("SELECT b.gameid, b.board_id, c.shard, c.version FROM boards AS b LEFT JOIN "
                                          "board_counts AS c ON c.gameid = b.gameid AND c.board_id = b.board_id")) {
                // operator[] creates the board's entry even when the joined shard is null, so a
                // board without counters is still checked, with an empty version list.
                auto& v = boards[{row[0].as<std::int64_t>(), row[1].as<std::int64_t>()}];
                if (!row[2].is_null()) v.push_back({row[2].as<int>(), row[3].as<std::int64_t>()});
            }
            for (const auto& [board, versions] : boards) {
                try {
                    if (!index_->current(board.first, board.second, versions)) stale.push_back(board);
                } catch (const RedisError& e) {
                    redisFailed(e);
                    // Ends the check only, not the start-up. Boards already found stale are still
                    // tried below.
                    return 0;
                }
            }
            return 0;
        });
        for (const auto& [g, b] : stale) {
            // rebuild() returns false here when Redis failed, and the remaining boards would most
            // likely fail in the same way. They are rebuilt later, by a reader in ranks() or
            // through rebuildSoon().
            if (!rebuild(g, b)) break;
        }
    }
    // Created last because its callback uses index_, which has to be settled before the first
    // batch is written. The callback fills ranks into out, and submitUpload() later finds them
    // there.
    writer_ = std::make_unique<PgWriteQueue>(
        pool_,
        [this](const std::vector<PgWriteQueue::Upload>& batch, std::vector<PgWriteQueue::Written>& out) {
            indexBatch(batch, out);
        },
        PgWriteQueue::KeyLimit{config_.rateKeyPerSec, config_.rateKeyBurst});
}

PgBackend::~PgBackend() = default;

// Redis is optional at run time: its failures are logged and the callers go on with PostgreSQL.
void PgBackend::redisFailed(const std::exception& e) {
    log_.write("redis_error", {{"what", e.what()}});
}

bool PgBackend::healthy() {
    // Answers within a second: a store the pool saw fail gets a short probe, one it saw answer a
    // longer one; a pool whose connections are all held by waiting requests counts as failing.
    const int ms = std::min(config_.dbBusyMs, pool_.up() ? 800 : 250);
    try {
        // Goes to the pool directly rather than through guarded(), which would allow dbBusyMs and
        // a second attempt.
        auto c = pool_.lease(PgPool::Clock::now() + std::chrono::milliseconds(ms));
        pqxx::nontransaction n(*c);
        return n.exec("SELECT 1")[0][0].as<int>() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Compares without regard to case, by the same lower(username) on which addPlayer() detects
// conflicts, so the lookup finds at most one player.
std::optional<RankBackend::Player> PgBackend::playerByUserName(const std::string& userName) {
    return read(
        "player", "SELECT id, password_hash, player_name FROM players WHERE lower(username) = lower($1)",
        [](const pqxx::result& r) -> std::optional<Player> {
            if (r.empty()) return std::nullopt;
            return Player{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>()};
        },
        userName);
}

std::optional<std::int64_t> PgBackend::playerForKey(const std::string& key) {
    // newKey() makes keys of 64 characters, so a text of another length cannot be one and costs no
    // query.
    if (key.size() != 64) return std::nullopt;
    return read(
        "session", "SELECT player_id FROM sessions WHERE key_hash = $1",
        [](const pqxx::result& r) -> std::optional<std::int64_t> {
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::int64_t>();
        },
        keyName(key));
}

// A key is 32 random bytes written as 64 hex digits, the length that playerForKey() and
// uploadByKeyAsync() check for.
std::string PgBackend::newKey(pqxx::connection_base&, std::int64_t, std::int64_t) {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    return hex(std::string(reinterpret_cast<const char*>(raw), sizeof raw));
}

// Creates the player and a first session in one transaction, so a player without a session cannot
// be left behind by a failure halfway. The returned Session carries the raw key, while the table
// gets only its keyName().
RankBackend::Session PgBackend::addPlayer(const std::string& userName, const std::string& hash,
                                         const std::string& name, std::int64_t nowMs) {
    return guarded("register", [&] {
        auto c = lease();
        pqxx::work w(*c);
        auto r = prepared(w, 
            "INSERT INTO players(username, password_hash, player_name, created_at) VALUES($1, $2, $3, $4) "
            "ON CONFLICT ((lower(username))) DO NOTHING RETURNING id",
            userName, hash, name, nowMs);
        // DO NOTHING returns no row on a conflict, also when two registrations of "Ann" and "ann"
        // run at the same time. Throwing leaves the transaction uncommitted, and guarded() passes
        // the error on unchanged.
        if (r.empty()) throw RankError(code::NameTaken);
        std::int64_t id = r[0][0].as<std::int64_t>();
        std::string key = newKey(*c, id, nowMs);
        prepared(w, "INSERT INTO sessions(key_hash, player_id, created_at) VALUES($1, $2, $3)", keyName(key), id,
                      nowMs);
        w.commit();
        // Raised only once commit() has returned, so transactions that failed or were rolled back
        // are not counted.
        ++commits_;
        return Session{key, id, name};
    });
}

// Adds a session and trims the player's list in the same transaction. The new session is inserted
// first and therefore counts toward the limit.
RankBackend::Session PgBackend::newSession(std::int64_t playerId, std::int64_t nowMs) {
    return guarded("login", [&] {
        auto c = lease();
        pqxx::work w(*c);
        std::string key = newKey(*c, playerId, nowMs);
        prepared(w, "INSERT INTO sessions(key_hash, player_id, created_at) VALUES($1, $2, $3)", keyName(key),
                      playerId, nowMs);
        // Keys beyond the per-player limit are dropped, oldest first.
        prepared(w, 
            "DELETE FROM sessions WHERE key_hash IN (SELECT key_hash FROM sessions WHERE player_id = $1 "
            "ORDER BY created_at DESC OFFSET $2)",
            playerId, config_.sessionsPerPlayer);
        auto r = prepared(w, "SELECT player_name FROM players WHERE id = $1", playerId);
        w.commit();
        ++commits_;
        return Session{key, playerId, r.empty() ? std::string() : r[0][0].as<std::string>()};
    });
}

// An unknown id changes no row and is not reported; renamePlayer() is the variant that reports it
// and writes an audit entry.
void PgBackend::setPlayerName(std::int64_t playerId, const std::string& name) {
    guarded("rename", [&] {
        auto c = lease();
        pqxx::work w(*c);
        prepared(w, "UPDATE players SET player_name = $2 WHERE id = $1", playerId, name);
        w.commit();
        ++commits_;
        return 0;
    });
}

// Waits for uploadAsync() and turns its error code back into the exceptions the other calls throw.
// The callback refers to the promise on this stack frame, which lives on because get() blocks
// until the callback has run. The callback has to come exactly once: without it get() would wait
// forever, and a second set_value() would throw.
RankBackend::Upload PgBackend::upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                                      std::int64_t rankType, bool override, std::int64_t nowMs) {
    std::promise<std::pair<int, Upload>> result;
    auto future = result.get_future();
    uploadAsync(gameid, boardId, playerId, score, rankType, override, nowMs,
                [&result](int error, const Upload& up) { result.set_value({error, up}); });
    auto [error, up] = future.get();
    if (error == code::StorageFailed) throw StorageError("upload failed");
    if (error != 0) throw RankError(error);
    return up;
}

// The return value says only that done will deliver the outcome; errors, a refused queue entry
// included, arrive there and not as false.
bool PgBackend::uploadAsync(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                            std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) {
    submitUpload({gameid, boardId, playerId, {}, score, rankType, override, nowMs}, std::move(done));
    return true;
}

bool PgBackend::uploadByKeyAsync(const std::string& key, std::int64_t gameid, std::int64_t boardId, double score,
                                 std::int64_t rankType, bool override, std::int64_t nowMs, UploadDone done) {
    if (key.size() != 64) return false;  // no such key; playerForKey() answers it without the store
    // The player is unknown here, so 0 is sent along with the key's hash. The id reported back in
    // Written is the one indexBatch() uses.
    submitUpload({gameid, boardId, 0, keyName(key), score, rankType, override, nowMs}, std::move(done));
    return true;
}

// Queues an upload and arranges for done to be called on each path: with the error, with the rank
// Redis gave, or after a count in PostgreSQL. The deadline starts at submission, so time spent in
// the queue counts against it.
void PgBackend::submitUpload(const PgWriteQueue::Upload& u, UploadDone done) {
    auto deadline = PgPool::Clock::now() + std::chrono::milliseconds(config_.dbBusyMs);
    // On the writer: what Redis did not rank is counted in PostgreSQL on a thread of its own,
    // so the writer goes on to the next batch.
    auto written = [this, u, done](const PgWriteQueue::Written& w) {
        if (w.error != 0) {
            // failure is filled for some errors only; an error without such a text goes to the
            // caller without a log line.
            if (!w.failure.empty()) log_.write("storage_error", {{"type", 3}, {"what", w.failure}});
            return done(w.error, Upload{});
        }
        // A rank above 0 was filled in already. 0 means that Redis is off, failed or was stale for
        // this board, or that the upload was not sent to it, as with an unchanged score.
        if (w.up.rank > 0) return done(0, w.up);
        auto count = [this, u, w, done] {
            Upload up = w.up;
            try {
                // On a counter thread this is the outermost guarded() call, so the count gets a
                // new dbBusyMs. The deadline of the submission is not carried over.
                up.rank = guarded("rank", [&] {
                    auto c = lease();
                    pqxx::nontransaction n(*c);
                    // Counts from the score and sequence number the write returned, not from the
                    // uploaded score, because the player's stored best may be higher. The second
                    // column of the result is the rank, as in ranksFromPg().
                    return n.exec(PgRankCount::sql({{u.gameid, u.boardId, w.up.topScore, w.seq}}))[0][1]
                        .as<std::int64_t>();
                });
            } catch (const std::exception& e) {
                log_.write("storage_error", {{"type", 3}, {"what", e.what()}});
                return done(code::StorageFailed, Upload{});
            }
            done(0, up);
        };
        // When the counters take no more work, the count runs right here on the writer: slower for
        // the next batch, but done is still called.
        if (!counters_.submit(count)) count();
    };
    if (!writer_->submit(u, deadline, written)) done(code::StorageFailed, Upload{});
}

// Sends a committed batch's changes to Redis and copies the ranks it returns into out. out[i]
// belongs to batch[i], and entries without a rank are left for submitUpload() to count.
void PgBackend::indexBatch(const std::vector<PgWriteQueue::Upload>& batch, std::vector<PgWriteQueue::Written>& out) {
    // Committed: the Redis writes follow, on the writer in commit order. Lost or out of step,
    // they leave a set stale, never wrong, and the rank then comes from PostgreSQL.
    if (!index_) return;
    std::vector<RedisRankIndex::Change> changes;
    // Maps a change back to its place in the batch. If upload 1 of 0, 1 and 2 changed nothing,
    // changes holds two entries and of is {0, 2}, so the second rank goes to out[2].
    std::vector<std::size_t> of;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const auto& w = out[i];
        // Failed uploads wrote nothing, and an unchanged score is already in the set with the same
        // version, so neither has anything to send.
        if (w.error != 0 || !w.changed) continue;
        changes.push_back({batch[i].gameid, batch[i].boardId, w.shard, w.version, w.up.topScore, w.seq, w.playerId, w.oldSeq});
        of.push_back(i);
    }
    try {
        auto ranks = index_->applyAll(changes);
        for (std::size_t k = 0; k < ranks.size() && k < of.size(); ++k) {
            if (ranks[k]) {
                out[of[k]].up.rank = *ranks[k];
            } else {
                // Stale (a new board, a lost write): until a reader rebuilt it, every upload's
                // rank would be counted in PostgreSQL.
                rebuildSoon(changes[k].gameid, changes[k].boardId);
            }
        }
    } catch (const RedisError& e) {
        // applyAll() threw before any rank was copied, so all uploads of the batch keep the rank
        // they came with and submitUpload() counts the missing ones.
        redisFailed(e);
    }
}

// Queues a rebuild for a board, at most one per second on this server. If a board is found stale
// at 0, 400 and 1000 ms, the first and third calls queue a rebuild and the second returns.
void PgBackend::rebuildSoon(std::int64_t gameid, std::int64_t boardId) {
    const auto now = PgPool::Clock::now();
    {
        // The lock covers only the time stamps; the task is submitted after it is released, so a
        // slow submit does not hold up other callers.
        std::lock_guard lock(staleMutex_);
        // For a board not seen before, try_emplace stores now and the rebuild goes ahead;
        // otherwise the iterator points at the time of the last one.
        auto [it, fresh] = rebuilt_.try_emplace({gameid, boardId}, now);
        if (!fresh) {
            if (now < it->second + std::chrono::seconds(1)) return;
            it->second = now;
        }
    }
    // The result of submit() is not used: a refused rebuild is simply dropped, and a later upload
    // or a reader in ranks() asks for one again.
    counters_.submit([this, gameid, boardId] {
        // No caller waits for this task, so a StorageError from PostgreSQL ends here in the log.
        try {
            rebuild(gameid, boardId);
        } catch (const std::exception& e) {
            log_.write("storage_error", {{"what", e.what()}});
        }
    });
}

// Loads a board from PostgreSQL and replaces its Redis set. False means there is no index or Redis
// failed, and callers then stop using Redis for the moment. True also covers a board that does not
// exist. A PostgreSQL failure is thrown as a StorageError.
bool PgBackend::rebuild(std::int64_t gameid, std::int64_t boardId) {
    if (!index_) return false;
    RedisRankIndex::Versions versions;
    std::vector<RedisRankIndex::Entry> entries;
    bool exists = guarded("rebuild", [&] {
        auto c = lease();
        // Repeatable read gives both queries below the same snapshot. Otherwise an upload
        // committed between them could be among the entries while the versions still lack it, and
        // the set would be filed under versions that do not describe it.
        ReadSnapshot t(*c);
        auto v = prepared(t, "SELECT 1 FROM boards WHERE gameid = $1 AND board_id = $2", gameid, boardId);
        if (v.empty()) return false;
        for (const auto& row :
             prepared(t, "SELECT shard, version FROM board_counts WHERE gameid = $1 AND board_id = $2", gameid, boardId)) {
            versions.push_back({row[0].as<int>(), row[1].as<std::int64_t>()});
        }
        // Hidden scores stay out of the set, in line with the counters, which setHidden() lowers
        // for them.
        auto rows = prepared(t, 
            "SELECT player_id, score::text, reached_seq FROM scores WHERE gameid = $1 AND board_id = $2 AND NOT hidden", gameid,
            boardId);
        entries.reserve(rows.size());
        for (const auto& row : rows) {
            entries.push_back({row[0].as<std::int64_t>(), toDouble(row[1]), row[2].as<std::int64_t>()});
        }
        t.commit();
        return true;
    });
    if (!exists) return true;
    try {
        index_->rebuild(gameid, boardId, versions, entries);
        log_.write("index_rebuilt", {{"gameid", gameid}, {"board", boardId}, {"players", entries.size()}});
        return true;
    } catch (const RedisError& e) {
        redisFailed(e);
        return false;
    }
}

// Fetches the names of the caller and of all listed players with one query. The connection must
// have no open transaction, as libpqxx allows one at a time; ranksFromPg() therefore closes its
// snapshot before it calls this.
void PgBackend::names(pqxx::connection_base& c, Ranks& out, std::int64_t playerId) {
    // Builds an array literal such as {7,3,9}. Starting with the caller's id keeps it from being
    // empty and gives each later id its comma; a caller who is also in the rows appears twice,
    // which ANY does not mind.
    std::string ids = "{" + std::to_string(playerId);
    for (const auto& r : out.rows) ids += "," + std::to_string(r.playerId);
    ids += "}";
    pqxx::nontransaction n(c);
    std::unordered_map<std::int64_t, std::string> byId;
    for (const auto& row : prepared(n, "SELECT id, player_name FROM players WHERE id = ANY($1::bigint[])", ids)) {
        byId.emplace(row[0].as<std::int64_t>(), row[1].as<std::string>());
    }
    auto nameOf = [&](std::int64_t id) {
        auto it = byId.find(id);
        // A player without a row gets an empty name instead of failing the whole list.
        return it == byId.end() ? std::string() : it->second;
    };
    out.myName = nameOf(playerId);
    for (auto& r : out.rows) r.name = nameOf(r.playerId);
}

// Answers from Redis when its set matches the versions PostgreSQL holds, and from PostgreSQL
// otherwise. Each pass reads the board's versions and the caller's score, asks Redis for that
// exact state, and adds the names. Redis errors, a failed rebuild or too many stale reads lead to
// ranksFromPg(), while a PostgreSQL failure is thrown.
RankBackend::Ranks PgBackend::ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                    const Placement& place) {
    if (index_) {
        for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
            struct Head {
                bool board = false;
                RedisRankIndex::Versions versions;
                // Stays empty when the caller has no score on the board or the score is hidden.
                std::optional<std::int64_t> seq;
                double score = 0;
            };
            Head h = guarded("ranks", [&] {
                auto c = lease();
                pqxx::nontransaction n(*c);
                // One statement, one snapshot: the counters' versions with the caller's score.
                auto r = prepared(n,
                    "SELECT 0, 0, 0::bigint, NULL::text FROM boards WHERE gameid = $1 AND board_id = $2 "
                    "UNION ALL SELECT 1, shard, version, NULL FROM board_counts WHERE gameid = $1 AND board_id = $2 "
                    "UNION ALL SELECT 2, 0, reached_seq, score::text FROM scores WHERE gameid = $1 AND board_id = $2 "
                    "AND player_id = $3 AND NOT hidden",
                    gameid, boardId, playerId);
                Head head;
                for (const auto& row : r) {
                    // UNION ALL promises no row order, so the first column tells which part a row
                    // came from: 0 the board, 1 a counter shard, 2 the caller's score.
                    switch (row[0].as<int>()) {
                        case 0:
                            head.board = true;
                            break;
                        case 1:
                            head.versions.push_back({row[1].as<int>(), row[2].as<std::int64_t>()});
                            break;
                        default:
                            head.seq = row[2].as<std::int64_t>();
                            head.score = toDouble(row[3]);
                            break;
                    }
                }
                return head;
            });
            if (!h.board) break;  // no uploads yet: PostgreSQL answers the empty board at once
            std::optional<RedisRankIndex::View> view;
            try {
                view = index_->read(gameid, boardId, h.versions, playerId, h.seq, place);
            } catch (const RedisError& e) {
                redisFailed(e);
                break;
            }
            if (!view) {
                // Behind PostgreSQL (lost, flushed or a write that never came): rebuild, read again.
                if (!rebuild(gameid, boardId)) break;
                // The head is read anew as well, because an upload during the rebuild can have
                // raised a version. On a board that changes this fast the attempts run out and
                // PostgreSQL answers.
                continue;
            }
            Ranks out;
            out.total = view->total;
            out.myRank = view->myRank;
            // The score comes from the PostgreSQL row read with the versions; an unranked caller
            // gets 0.
            out.myScore = view->myRank > 0 ? h.score : 0;
            out.offset = view->offset;
            for (const auto& e : view->rows) out.rows.push_back({e.playerId, e.score, {}});
            // Runs after the ranking was taken, on a new lease, so a rename in between already
            // shows. Only the order and the scores belong to the checked versions.
            guarded("names", [&] {
                auto c = lease();
                names(*c, out, playerId);
                return 0;
            });
            return out;
        }
    }
    return ranksFromPg(gameid, boardId, playerId, place);
}

// Computes total, own rank and rows inside a single snapshot, so they agree with each other even
// while uploads go on.
RankBackend::Ranks PgBackend::ranksFromPg(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                          const Placement& place) {
    return guarded("ranks", [&] {
        auto c = lease();
        Ranks out;
        {
            ReadSnapshot t(*c);
            // Only the sum over the shards has a meaning. Removals and bans book their -1 on shard
            // 0 whichever shard counted the player, so shards of 3 and -1 stand for 2 players. No
            // rows at all give 0.
            auto b = prepared(t, "SELECT coalesce(sum(players), 0) FROM board_counts WHERE gameid = $1 AND board_id = $2",
                              gameid, boardId);
            out.total = b[0][0].as<std::int64_t>();
            auto me = prepared(t, 
                "SELECT score::text, reached_seq FROM scores WHERE gameid = $1 AND board_id = $2 AND player_id = $3 "
                "AND NOT hidden",
                gameid, boardId, playerId);
            // Without a visible score the rank and score keep their initial values, and place()
            // still chooses a window.
            if (!me.empty()) {
                out.myScore = toDouble(me[0][0]);
                auto r = t.exec(PgRankCount::sql({{gameid, boardId, out.myScore, me[0][1].as<std::int64_t>()}}));
                out.myRank = r[0][1].as<std::int64_t>();
            }
            // The caller's function picks the window, since it may depend on the total and on the
            // rank just found.
            auto w = place(out.total, out.myRank);
            out.offset = w.offset;
            if (w.count > 0) {
                // Higher scores first, and among equal scores the one reached earlier: 100 at
                // sequence 5 comes before 100 at sequence 9, and both before 90. The rank count
                // above gets the same two values, score and sequence, and has to follow the same
                // order.
                auto rows = prepared(t, 
                    "SELECT player_id, score::text FROM scores WHERE gameid = $1 AND board_id = $2 AND NOT hidden "
                    "ORDER BY scores.score DESC, scores.reached_seq LIMIT $3 OFFSET $4",
                    gameid, boardId, w.count, w.offset);
                for (const auto& row : rows) out.rows.push_back({row[0].as<std::int64_t>(), toDouble(row[1]), {}});
            }
            t.commit();
        }
        // Called after the block so that the snapshot transaction is gone; names() opens its own
        // on the same connection.
        names(*c, out, playerId);
        return out;
    });
}

// Stores one slot after checking two quotas: the number of games a player has saves for, and the
// total bytes. Both refusals throw WrongSaveId before anything is written.
void PgBackend::save(std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& json,
                     std::int64_t nowMs) {
    guarded("save", [&] {
        auto c = lease();
        pqxx::work w(*c);
        // The player's row lock keeps two servers from passing the quota together.
        prepared(w, "SELECT 1 FROM players WHERE id = $1 FOR UPDATE", playerId);
        // The three values are the games with saves, the slots used in this game, and the bytes in
        // all slots except the one about to be replaced. If that slot holds 400 bytes, the others
        // 300 and the new text has 500, the check sees 800 and not 1200.
        auto q = prepared(w, 
            "SELECT count(DISTINCT gameid), coalesce(sum(CASE WHEN gameid = $2 THEN 1 ELSE 0 END), 0), "
            "coalesce(sum(CASE WHEN gameid = $2 AND slot = $3 THEN 0 ELSE octet_length(data) END), 0) "
            "FROM saves WHERE player_id = $1",
            playerId, gameid, slot);
        bool newGame = q[0][1].as<std::int64_t>() == 0;
        // Applies only to a game without saves so far; a player at the limit can still write to
        // the games already there.
        if (newGame && q[0][0].as<std::int64_t>() >= config_.saveGamesPerPlayer) throw RankError(code::WrongSaveId);
        if (static_cast<std::size_t>(q[0][2].as<std::int64_t>()) + json.size() > config_.saveBytesPerPlayer) {
            throw RankError(code::WrongSaveId);
        }
        // The text travels as hex and is decoded into bytes by PostgreSQL, so its content needs no
        // escaping and zero bytes survive. load() reverses this with encode() and unhex().
        prepared(w, 
            "INSERT INTO saves(player_id, gameid, slot, data, updated_at) VALUES($1, $2, $3, decode($4, 'hex'), $5) "
            "ON CONFLICT (player_id, gameid, slot) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at",
            playerId, gameid, slot, hex(json), nowMs);
        w.commit();
        ++commits_;
        return 0;
    });
}

// Returns slots 1 to 3 at positions 0 to 2. An unused slot is an empty string, and no saves at all
// give nullopt.
std::optional<std::array<std::string, 3>> PgBackend::load(std::int64_t playerId, std::int64_t gameid) {
    return read(
        "load", "SELECT slot, encode(data, 'hex') FROM saves WHERE player_id = $1 AND gameid = $2",
        [](const pqxx::result& r) -> std::optional<std::array<std::string, 3>> {
            std::array<std::string, 3> slots;
            bool any = false;
            for (const auto& row : r) {
                auto slot = row[0].as<std::int64_t>();
                // The slot number becomes an array index, so rows outside 1 to 3 have to be
                // skipped.
                if (slot >= 1 && slot <= 3) {
                    slots[slot - 1] = unhex(row[1].as<std::string>());
                    any = true;
                }
            }
            if (!any) return std::nullopt;
            return slots;
        },
        playerId, gameid);
}

std::optional<AchievementDef> PgBackend::achievement(std::int64_t gameid, std::int64_t aid) {
    return read(
        "achievement", "SELECT name, max_point, score, a_type, ex_data FROM achievement_defs WHERE gameid = $1 AND aid = $2",
        [&](const pqxx::result& r) -> std::optional<AchievementDef> {
            if (r.empty()) return std::nullopt;
            // The order of the fields differs from the order of the columns: name is selected
            // first but comes after the numbers here.
            return AchievementDef{gameid,
                                  aid,
                                  r[0][1].as<std::int64_t>(),
                                  r[0][2].as<std::int64_t>(),
                                  r[0][3].as<std::int64_t>(),
                                  r[0][0].as<std::string>(),
                                  r[0][4].as<std::string>()};
        },
        gameid, aid);
}

// Points only go up, while value is replaced each time, even by a report with fewer points. With
// maxPoint 100 and 60 stored, a report of 40 leaves 60 and one of 150 gives 100. The returned
// Progress is the stored row, not the input.
RankBackend::Progress PgBackend::progress(std::int64_t playerId, const AchievementDef& def, std::int64_t point,
                                          const std::string& value, std::int64_t nowMs) {
    return guarded("progress", [&] {
        auto c = lease();
        pqxx::work w(*c);
        auto r = prepared(w, 
            "INSERT INTO achievements(player_id, gameid, aid, point, value, updated_at) "
            "VALUES($1, $2, $3, $4, decode($5, 'hex'), $6) ON CONFLICT (player_id, gameid, aid) DO UPDATE SET "
            "point = GREATEST(achievements.point, excluded.point), value = excluded.value, "
            "updated_at = excluded.updated_at RETURNING point, encode(value, 'hex')",
            playerId, def.gameid, def.aid, std::min(point, def.maxPoint), hex(value), nowMs);
        w.commit();
        ++commits_;
        return Progress{r[0][0].as<std::int64_t>(), unhex(r[0][1].as<std::string>())};
    });
}

std::vector<std::pair<AchievementDef, RankBackend::Progress>> PgBackend::achievements(std::int64_t playerId,
                                                                                    std::int64_t gameid) {
    return guarded("achievements", [&] {
        auto c = lease();
        ReadSnapshot t(*c);
        // The player is matched in the join condition and not in WHERE; there it would drop the
        // achievements the player has not started, which now come back with 0 points and an empty
        // value.
        auto r = prepared(t, 
            "SELECT d.aid, d.name, d.max_point, d.score, d.a_type, d.ex_data, coalesce(a.point, 0), "
            "coalesce(encode(a.value, 'hex'), '') FROM achievement_defs AS d LEFT JOIN achievements AS a "
            "ON a.player_id = $1 AND a.gameid = d.gameid AND a.aid = d.aid WHERE d.gameid = $2 ORDER BY d.aid",
            playerId, gameid);
        std::vector<std::pair<AchievementDef, Progress>> out;
        for (const auto& row : r) {
            out.push_back({AchievementDef{gameid, row[0].as<std::int64_t>(), row[2].as<std::int64_t>(),
                                          row[3].as<std::int64_t>(), row[4].as<std::int64_t>(),
                                          row[1].as<std::string>(), row[5].as<std::string>()},
                           Progress{row[6].as<std::int64_t>(), unhex(row[7].as<std::string>())}});
        }
        t.commit();
        return out;
    });
}

// Takes one token from the named bucket and returns false when less than one is there. With burst
// 5 and 2 per second, a first call leaves 4. From 0.2 tokens, a call 300 ms later sees 0.8 and is
// refused, and one 500 ms later sees 1.2 and leaves 0.2. A refused call changes nothing, so the
// refill goes on from the old at_ms.
bool PgBackend::takeToken(const std::string& name, double perSecond, double burstSetting) {
    // A bucket that holds less than one token could refuse each call after the first, so the size
    // is raised to 1.
    const double burst = std::max(1.0, burstSetting);
    const std::int64_t nowMs = now_();
    return guarded("limit", [&] {
        auto c = lease();
        pqxx::nontransaction n(*c);
        // One token bucket per name, refilled and taken in one statement: no row means empty.
        auto r = prepared(n, 
            "INSERT INTO rate_buckets AS b (name, tokens, at_ms) VALUES($1, $2::double precision - 1, $4) "
            "ON CONFLICT (name) DO UPDATE SET tokens = LEAST($2::double precision, b.tokens + "
            "GREATEST(0, $4 - b.at_ms) * $3::double precision / 1000.0) - 1, at_ms = GREATEST(b.at_ms, $4) "
            "WHERE LEAST($2::double precision, b.tokens + GREATEST(0, $4 - b.at_ms) * $3::double precision / 1000.0) "
            ">= 1 RETURNING tokens",
            name, exact(burst), exact(perSecond), nowMs);
        if (++limitCalls_ % kSweepEvery == 0) {
            // Buckets idle for an hour are full again, the same as none (rates here are at least 1/min).
            prepared(n, "DELETE FROM rate_buckets WHERE at_ms < $1", nowMs - 3600 * 1000);
        }
        return !r.empty();
    });
}

// A rate of 0 or less turns the limit off. The prefixes "k:" here and "u:" in allowUpload() keep
// the two kinds of bucket apart in one table.
bool PgBackend::allowKey(const std::string& key) {
    if (config_.rateKeyPerSec <= 0) return true;
    return takeToken("k:" + keyName(key), config_.rateKeyPerSec, config_.rateKeyBurst);
}

bool PgBackend::allowUpload(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId, int perMinute) {
    if (perMinute <= 0) return true;
    // The minute's allowance is also the burst: 30 per minute means 30 uploads at once, then one
    // every two seconds.
    return takeToken("u:" + std::to_string(playerId) + ":" + std::to_string(gameid) + ":" + std::to_string(boardId),
                     perMinute / 60.0, perMinute);
}

// The rule of LoginLockout, with the counts kept in PostgreSQL so that several servers share them.
// True means the attempt may go on and is already counted; loginSucceeded() takes it back.
bool PgBackend::tryLogin(std::int64_t playerId, const std::string& address) {
    const std::int64_t nowMs = now_();
    struct Subject {
        std::string name;
        int limit;
        std::int64_t windowMs;
    };
    std::vector<Subject> subjects;
    // Always the account before the address, so two logins never wait on each other in a cycle.
    if (playerId > 0 && config_.lockAccountFailures > 0) {
        subjects.push_back({"p:" + std::to_string(playerId), config_.lockAccountFailures,
                            std::int64_t(config_.lockAccountSeconds) * 1000});
    }
    if (config_.lockAddressFailures > 0) {
        subjects.push_back({"a:" + address, config_.lockAddressFailures,
                            std::int64_t(config_.lockAddressSeconds) * 1000});
    }
    if (subjects.empty()) return true;
    return guarded("lockout", [&] {
        auto c = lease();
        pqxx::work w(*c);
        std::vector<LoginLockout::Count> counts;
        for (const auto& s : subjects) {
            // Makes sure there is a row to lock: FOR UPDATE on a missing row locks nothing, and
            // two first attempts could then both read zero failures.
            prepared(w, "INSERT INTO login_failures VALUES($1, 0, 0, 0) ON CONFLICT DO NOTHING", s.name);
            auto r = prepared(w, 
                "SELECT failures, last_ms, locked_until_ms FROM login_failures WHERE name = $1 FOR UPDATE", s.name);
            LoginLockout::Count count{r[0][0].as<int>(), r[0][1].as<std::int64_t>(), r[0][2].as<std::int64_t>()};
            // The rollback also undoes the rows inserted above. As all subjects are checked before
            // any is counted, a locked address does not raise the account's count.
            if (LoginLockout::locked(count, nowMs, s.windowMs)) return false;  // rolled back
            counts.push_back(count);
        }
        // Counted as a failure at once, so parallel guesses on any server stay within the limit.
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            // Works on the count as locked() left it, which may have been reset to a fresh one, so
            // the update stores the reset and the new failure together.
            LoginLockout::add(counts[i], nowMs, subjects[i].limit, subjects[i].windowMs);
            prepared(w, "UPDATE login_failures SET failures = $2, last_ms = $3, locked_until_ms = $4 WHERE name = $1",
                          subjects[i].name, counts[i].failures, counts[i].lastMs, counts[i].lockedUntilMs);
        }
        w.commit();
        return true;
    });
}

// Forgets the account's failures but takes only one from the address, since other attempts from
// there may have been wrong guesses. The rows are touched in tryLogin()'s order, account first.
void PgBackend::loginSucceeded(std::int64_t playerId, const std::string& address) {
    guarded("lockout", [&] {
        auto c = lease();
        pqxx::work w(*c);
        prepared(w, "DELETE FROM login_failures WHERE name = $1", "p:" + std::to_string(playerId));
        // The attempt that just succeeded may have been the one that set the lock.
        prepared(w, 
            "UPDATE login_failures SET failures = failures - 1, locked_until_ms = CASE WHEN failures - 1 < $2 "
            "THEN 0 ELSE locked_until_ms END WHERE name = $1 AND failures > 0",
            "a:" + address, config_.lockAddressFailures);
        w.commit();
        return 0;
    });
}

std::pair<std::int64_t, std::int64_t> PgBackend::counts() {
    return read("counts", "SELECT (SELECT count(*) FROM boards), (SELECT count(*) FROM players)",
                [](const pqxx::result& r) { return std::pair{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>()}; });
}

namespace {
// Expects the columns id, username, player_name, hidden in this order; both queries that use it
// select them so.
RankBackend::PlayerInfo playerInfoOf(const pqxx::row& row) {
    return {row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(), row[3].as<bool>()};
}

// Writes into the caller's transaction, so an action and its audit entry are committed together or
// not at all.
void addAudit(pqxx::transaction_base& w, const RankBackend::AuditEntry& a) {
    prepared(w, "INSERT INTO audit(at_ms, operator, action, target, reason) VALUES($1, $2, $3, $4, $5)", a.atMs,
                  a.op, a.action, a.target, a.reason);
}
}  // namespace

std::vector<RankBackend::PlayerInfo> PgBackend::findPlayers(const std::string& text, int limit) {
    return readRows("find",
                    "SELECT id, username, player_name, hidden FROM players "
                    "WHERE player_name ILIKE $1 OR username ILIKE $1 ORDER BY id LIMIT $2",
                    playerInfoOf, likePattern(text), limit);
}

// Hidden players are returned too, with the flag set, so an operator can find them again and lift
// a ban.
std::optional<RankBackend::PlayerInfo> PgBackend::playerInfo(std::int64_t playerId) {
    return read(
        "player", "SELECT id, username, player_name, hidden FROM players WHERE id = $1",
        [](const pqxx::result& r) -> std::optional<PlayerInfo> {
            if (r.empty()) return std::nullopt;
            return playerInfoOf(r[0]);
        },
        playerId);
}

// Has no filter on hidden, unlike the rank queries: the scores of a banned player are listed as
// well.
std::vector<RankBackend::ScoreInfo> PgBackend::scoresOf(std::int64_t playerId) {
    return readRows(
        "scores", "SELECT gameid, board_id, score::text, reached_at FROM scores WHERE player_id = $1 ORDER BY gameid, board_id",
        [](const pqxx::row& row) {
            return ScoreInfo{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), toDouble(row[2]),
                             row[3].as<std::int64_t>()};
        },
        playerId);
}

std::vector<RankBackend::SaveInfo> PgBackend::savesOf(std::int64_t playerId) {
    return readRows(
        "saves", "SELECT gameid, slot, encode(data, 'hex'), updated_at FROM saves WHERE player_id = $1 ORDER BY gameid, slot",
        [](const pqxx::row& row) {
            return SaveInfo{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), unhex(row[2].as<std::string>()),
                            row[3].as<std::int64_t>()};
        },
        playerId);
}

// Deletes one score, corrects the board's count and writes the audit entry in one transaction.
// Without such a score it returns false and leaves no audit entry.
bool PgBackend::removeScore(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId,
                            const AuditEntry& audit) {
    return guarded("remove", [&] {
        auto c = lease();
        pqxx::work w(*c);
        // The player's row first, as the uploads lock it, then the score and a board counter.
        prepared(w, "SELECT 1 FROM players WHERE id = $1 FOR NO KEY UPDATE", playerId);
        auto r = prepared(w, 
            "DELETE FROM scores WHERE gameid = $1 AND board_id = $2 AND player_id = $3 RETURNING hidden", gameid,
            boardId, playerId);
        if (r.empty()) return false;
        // A new version: every server's Redis readers see the set is behind and rebuild it.
        prepared(w, kCountChange, gameid, boardId, r[0][0].as<bool>() ? 0 : -1);
        addAudit(w, audit);
        w.commit();
        ++commits_;
        return true;
    });
}

// Hides or shows a player on all boards at once. The flag is set on the player and on each score,
// because the rank queries look only at the score's own flag.
bool PgBackend::setHidden(std::int64_t playerId, bool hidden, const AuditEntry& audit) {
    return guarded("hide", [&] {
        auto c = lease();
        pqxx::work w(*c);
        // The player's row first, as the uploads lock it (their scores then wait), then the
        // board counters in key order.
        auto p = prepared(w, "UPDATE players SET hidden = $2 WHERE id = $1 AND hidden <> $2 RETURNING id", playerId,
                               hidden);
        // hidden <> $2 matches no row when the player is unknown or already in the wanted state.
        // Stopping here keeps a repeated ban from lowering the board counts a second time.
        if (p.empty()) return false;
        auto boards = prepared(w, "UPDATE scores SET hidden = $2 WHERE player_id = $1 RETURNING gameid, board_id",
                               playerId, hidden);
        // The set sorts the boards, so two operators who change players with common boards lock
        // the counters in the same order and cannot block each other in a cycle.
        std::set<std::pair<std::int64_t, std::int64_t>> keys;
        for (const auto& b : boards) keys.insert({b[0].as<std::int64_t>(), b[1].as<std::int64_t>()});
        for (const auto& [g, b] : keys) {
            // New versions: the Redis sets are rebuilt without (or with) the player.
            prepared(w, kCountChange, g, b, hidden ? -1 : 1);
        }
        addAudit(w, audit);
        w.commit();
        ++commits_;
        return true;
    });
}

// Unlike setPlayerName(), reports an unknown id as false, and in that case writes no audit entry.
bool PgBackend::renamePlayer(std::int64_t playerId, const std::string& name, const AuditEntry& audit) {
    return guarded("rename", [&] {
        auto c = lease();
        pqxx::work w(*c);
        auto r = prepared(w, "UPDATE players SET player_name = $2 WHERE id = $1 RETURNING id", playerId, name);
        if (r.empty()) return false;
        addAudit(w, audit);
        w.commit();
        ++commits_;
        return true;
    });
}

// Newest first, ordered by id rather than by at_ms, so entries with equal or shifted times still
// have a definite order.
std::vector<RankBackend::AuditEntry> PgBackend::auditLog(int limit) {
    return readRows(
        "audit", "SELECT at_ms, operator, action, target, reason FROM audit ORDER BY id DESC LIMIT $1",
        [](const pqxx::row& row) {
            return AuditEntry{row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                              row[3].as<std::string>(), row[4].as<std::string>()};
        },
        limit);
}

}  // namespace rankd
