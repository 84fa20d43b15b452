/*
 * Turns queued score uploads into batched PostgreSQL transactions. submit() puts an upload in one
 * deque shared by the writer threads; a writer in loop() takes a batch, sorts it by board and
 * hands it to write(), which leases a connection, locks and reads what the batch needs, decides
 * each upload in memory and sends the resulting rows with the COMMIT. Results travel back in a
 * vector indexed like the batch, first through the after-commit hook, then to each upload's
 * callback. The mutex guards the queue, the stop flag and the commit count, and is not held during
 * database work.
 */
#include "PgWriteQueue.h"

#include <algorithm>
#include <map>
#include <pqxx/pqxx>
#include <sodium.h>
#include <set>
#include <tuple>
#include <unordered_map>

#include "PgRankCount.h"
#include "RankError.h"
#include "StorageError.h"
#include "UploadRule.h"

namespace rankd {

namespace {
// Caps the uploads in one transaction; what is left stays in the queue for the next free writer.
constexpr std::size_t kMaxBatch = 512;

std::string num(std::int64_t v) { return std::to_string(v); }

// A column of numbers as one array literal: PostgreSQL parses and plans it as one value, where a
// list of row values costs it planning time per row.
class Column {
public:
    // Values are joined as they come, without quoting or escaping, so a caller must pass only
    // numbers or text free of commas, quotes, braces and backslashes.
    void add(const std::string& v) {
        if (!text_.empty()) text_ += ',';
        text_ += v;
    }
    bool empty() const { return text_.empty(); }
    // Adding 7 and 9 gives '{7,9}'::bigint[]; a column with nothing added gives '{}'::bigint[], a
    // valid empty array that matches no row.
    std::string as(const char* type) const { return "'{" + text_ + "}'::" + type + "[]"; }

private:
    std::string text_;
};

}  // namespace

// The threads start in the body, once the members they use are initialised. Each gets its own
// index, from which write() derives the shards that belong to it.
PgWriteQueue::PgWriteQueue(PgPool& pool, AfterCommit after, KeyLimit limit)
    : pool_(pool), after_(std::move(after)), limit_(limit) {
    for (int i = 0; i < kWriters; ++i) threads_.emplace_back([this, i] { loop(i); });
}

PgWriteQueue::~PgWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a writer between testing its wait condition and falling
        // asleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // Writers leave only once the queue is empty, so the join waits until the accepted uploads
    // have been written or have failed, and their callbacks have run.
    for (auto& t : threads_) t.join();
}

std::uint64_t PgWriteQueue::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

bool PgWriteQueue::submit(const Upload& upload, Clock::time_point deadline, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        waiting_.push_back({upload, deadline, std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void PgWriteQueue::loop(int writer) {
    for (;;) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // The wait also ends when stopping, but a writer returns only if the queue is empty
            // too; otherwise it goes on and drains what was accepted.
            if (waiting_.empty()) return;  // stopping, nothing left
            while (!waiting_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            }
        }
        // Board order lets write() spot a new board by comparing neighbours. The sort has to be
        // stable: uploads to one board keep their queue order, which decides who gets the lower
        // tie number and which of a player's uploads is applied last.
        std::stable_sort(batch.begin(), batch.end(), [](const Pending& a, const Pending& b) {
            return std::pair(a.upload.gameid, a.upload.boardId) <
                   std::pair(b.upload.gameid, b.upload.boardId);
        });
        std::vector<Upload> uploads;
        auto deadline = Clock::time_point::max();
        for (const auto& p : batch) {
            uploads.push_back(p.upload);
            // The earliest deadline binds the whole batch: with uploads due in 200 ms and 900 ms,
            // both fail if the COMMIT has not been sent within 200 ms.
            deadline = std::min(deadline, p.deadline);
        }
        std::vector<Written> out(batch.size());
        bool committed = false;
        try {
            write(writer, uploads, deadline, out);
            committed = true;
        } catch (const std::exception& e) {
            // write() may have filled in some results before it threw. Since the batch failed as a
            // whole, each one is reset, so that no caller sees a score, version or player from a
            // transaction reported as failed.
            for (auto& w : out) {
                w = Written{};
                w.error = code::StorageFailed;
                w.failure = e.what();
            }
        }
        if (committed) {
            {
                std::lock_guard lock(mutex_);
                ++commits_;
            }
            // Runs on this writer before it takes another batch, which keeps the hook's calls in
            // commit order for this writer's shards. The results are passed as mutable, so what
            // the hook fills in reaches the callbacks below.
            if (after_) after_(uploads, out);
        }
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(out[i]);
    }
}

void PgWriteQueue::prepare(pqxx::connection_base& c) {
    // The players of a batch: those it names and those of its keys, as one array value, so that
    // each use is an index lookup per player.
    const std::string players =
        "ANY(ARRAY(SELECT unnest($4::bigint[]) UNION SELECT player_id FROM sessions WHERE key_hash = ANY($5::text[])))";
    const std::string boards = " JOIN unnest($1::bigint[], $2::bigint[]) AS k(g, b) ON ";
    // kv_read returns several kinds of rows through one UNION ALL: the first column is the kind, 0
    // to 5, and the others change meaning with it. write() decodes them by that number, so a
    // change to a branch here needs the matching change in its switch.
    const std::pair<const char*, std::string> statements[] = {
        {"kv_new_boards",
         "WITH b AS (INSERT INTO boards(gameid, board_id, rank_type, players, version, created_at) "
         "SELECT g, b, t, 0, 0, $4 FROM unnest($1::bigint[], $2::bigint[], $3::bigint[]) AS v(g, b, t) "
         "ON CONFLICT DO NOTHING) INSERT INTO board_counts(gameid, board_id, shard, players, version) "
         "SELECT g, b, $5::integer, 0, 0 FROM unnest($1::bigint[], $2::bigint[]) AS v(g, b) ON CONFLICT DO NOTHING"},
        // Separate statements: a row another server committed after this statement began is
        // found (and locked) only by a statement after it.
        {"kv_new_buckets",
         "INSERT INTO rate_buckets(name, tokens, at_ms) SELECT name, $2::double precision, $3::bigint "
         "FROM unnest($1::text[]) AS name ON CONFLICT DO NOTHING"},
        {"kv_lock_buckets", "SELECT 1 FROM rate_buckets WHERE name = ANY($1::text[]) ORDER BY name FOR UPDATE"},
        {"kv_lock_players",
         "SELECT 1 FROM players WHERE id = ANY(ARRAY(SELECT unnest($1::bigint[]) UNION SELECT player_id FROM sessions "
         "WHERE key_hash = ANY($2::text[]))) ORDER BY id FOR NO KEY UPDATE"},
        {"kv_lock_counters",
         "SELECT 1 FROM board_counts AS c" + boards +
             "c.gameid = k.g AND c.board_id = k.b WHERE c.shard = $3::integer ORDER BY c.gameid, c.board_id FOR UPDATE OF c"},
        {"kv_read",
         "SELECT 0, c.gameid, c.board_id, c.version, 0::bigint, NULL::text, NULL::text FROM board_counts AS c" + boards +
             "c.gameid = k.g AND c.board_id = k.b WHERE c.shard = $3::integer "
             "UNION ALL SELECT 1, id, CASE WHEN hidden THEN 1 ELSE 0 END, 0, 0, player_name, NULL FROM players "
             "WHERE id = " + players +
             " UNION ALL SELECT 2, s.gameid, s.board_id, s.player_id, s.reached_seq, s.score::text, NULL FROM scores AS s" +
             boards + "s.gameid = k.g AND s.board_id = k.b AND s.player_id = " + players +
             " UNION ALL SELECT 3, nextval('score_seq'), 0, 0, 0, NULL, NULL FROM generate_series(1, $6::bigint)"
             " UNION ALL SELECT 4, player_id, 0, 0, 0, key_hash, NULL FROM sessions WHERE key_hash = ANY($5::text[])"
             " UNION ALL SELECT 5, 0, 0, 0, at_ms, name, tokens::text FROM rate_buckets WHERE name = ANY($7::text[])"},
        {"kv_write_scores",
         "INSERT INTO scores(gameid, board_id, player_id, score, reached_seq, reached_at) SELECT * FROM "
         "unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::double precision[], $5::bigint[], $6::bigint[]) "
         "ON CONFLICT (gameid, board_id, player_id) DO UPDATE SET score = excluded.score, "
         "reached_seq = excluded.reached_seq, reached_at = excluded.reached_at"},
        {"kv_count",
         "UPDATE board_counts AS c SET players = c.players + v.added, version = c.version + v.changes "
         "FROM unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[]) AS v(g, bd, added, changes) "
         "WHERE c.gameid = v.g AND c.board_id = v.bd AND c.shard = $5::integer"},
        {"kv_write_buckets",
         "UPDATE rate_buckets AS r SET tokens = v.t, at_ms = v.a FROM "
         "unnest($1::text[], $2::double precision[], $3::bigint[]) AS v(n, t, a) WHERE r.name = v.n"},
    };
    // write() names these statements in EXECUTE text of its own, so they must already exist on the
    // server session before its first round trip is sent.
    for (const auto& [name, sql] : statements) {
        c.prepare(name, sql);
        c.prepare_now(name);  // a no-op once prepared on this connection
    }
}

void PgWriteQueue::write(int writer, const std::vector<Upload>& batch, Clock::time_point deadline,
                         std::vector<Written>& out) {
    using Board = std::pair<std::int64_t, std::int64_t>;
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    static_assert(kShards % kWriters == 0);
    // Picks at random among the shards whose number modulo kWriters is this writer's index. With
    // 16 shards and 4 writers, writer 1 gets 1, 5, 9 or 13, so two writers of one server never
    // update the same counter row.
    const int shard = writer + kWriters * static_cast<int>(randombytes_uniform(kShards / kWriters));
    const bool limited = limit_.perSecond > 0;
    // The batch is in board order: new board rows and counter locks go in that order.
    std::vector<Board> boards;
    Column boardGame, boardId, boardType, knownIds, hashes, buckets;
    std::set<std::int64_t> known;
    std::set<std::string> keys;
    for (const auto& u : batch) {
        Board b{u.gameid, u.boardId};
        if (boards.empty() || boards.back() != b) {
            boards.push_back(b);
            boardGame.add(num(u.gameid));
            boardId.add(num(u.boardId));
            boardType.add(num(u.rankType));
        }
        // Key names are hex digits (the hash of a key of the protocol's length): safe in a literal.
        if (u.playerId != 0 && known.insert(u.playerId).second) knownIds.add(num(u.playerId));
        // Only uploads by key add a hash and a bucket name; an upload that already names its
        // player takes no request token here.
        if (u.playerId == 0 && keys.insert(u.keyName).second) {
            hashes.add(u.keyName);
            if (limited) buckets.add("k:" + u.keyName);
        }
    }
    const std::int64_t nowMs = batch.empty() ? 0 : batch.front().nowMs;
    auto args = [](std::initializer_list<std::string> values) {
        std::string list = "(";
        for (const auto& v : values) list += (list.size() > 1 ? ", " : "") + v;
        return list + ")";
    };
    const std::string games = boardGame.as("bigint"), boardIds = boardId.as("bigint"),
                      ids = knownIds.as("bigint"), keyNames = hashes.as("text"), bucketNames = buckets.as("text");

    // Taken outside the try block: if no connection can be had, there is no lease to discard and
    // the pool's own StorageError goes up unchanged.
    auto lease = pool_.lease(deadline);
    try {
        prepare(*lease);
        // A nontransaction, because BEGIN and COMMIT are part of the text sent below and the
        // library must not open a transaction of its own around them.
        pqxx::nontransaction n(*lease);
        // One round trip: the new board and counter rows, the locks in their one order, then one
        // statement that reads (after the locks, so it sees every commit before them) the counter
        // versions, the keys' players, the players, their stored scores, enough tie numbers and
        // the keys' request buckets. Each statement is prepared once per connection: only the
        // values are parsed per batch.
        // A generic plan each (planned once): custom plans would be planned anew per batch.
        std::string first = "BEGIN; SET LOCAL plan_cache_mode = force_generic_plan; EXECUTE kv_new_boards" +
                            args({games, boardIds, boardType.as("bigint"), num(nowMs), num(shard)}) + "; ";
        if (!buckets.empty()) {
            // A key seen for the first time starts with a full bucket, of at least one token,
            // since a smaller burst could never admit a request. An existing bucket is left as it
            // is by ON CONFLICT DO NOTHING.
            first += "EXECUTE kv_new_buckets" +
                     args({bucketNames, "'" + PgRankCount::exact(std::max(1.0, limit_.burst)) + "'", num(nowMs)}) +
                     "; EXECUTE kv_lock_buckets" + args({bucketNames}) + "; ";
        }
        first += "EXECUTE kv_lock_players" + args({ids, keyNames}) + "; EXECUTE kv_lock_counters" +
                 args({games, boardIds, num(shard)}) + "; EXECUTE kv_read" +
                 args({games, boardIds, num(shard), ids, keyNames, num(std::int64_t(batch.size())), bucketNames});
        // For a text of several statements the result is that of the last one, so these are the
        // rows of kv_read.
        auto read = n.exec(first);
        // `was` keeps the counter versions as read while `version` advances with each accepted
        // change; their difference is what gets added to the counter row.
        std::map<Board, std::int64_t> was, version;
        std::unordered_map<std::int64_t, std::pair<std::string, bool>> who;
        std::unordered_map<std::string, std::int64_t> keyPlayers;
        struct Bucket {
            double tokens = 0;
            std::int64_t at = 0;
            bool dirty = false;
        };
        std::map<std::string, Bucket> bucket;
        struct Stored {
            bool present = false, dirty = false;
            double score = 0;
            std::int64_t seq = 0, at = 0;
        };
        std::map<Row, Stored> stored;
        std::vector<std::int64_t> seqs;
        for (const auto& r : read) {
            const auto a = r[1].as<std::int64_t>(), b = r[2].as<std::int64_t>(), c = r[3].as<std::int64_t>();
            switch (r[0].as<int>()) {
                case 0:
                    was[{a, b}] = version[{a, b}] = c;
                    break;
                case 1:
                    who[a] = {r[5].as<std::string>(), b != 0};
                    break;
                case 2:
                    stored[{a, b, c}] =
                        Stored{true, false, std::strtod(r[5].c_str(), nullptr), r[4].as<std::int64_t>(), 0};
                    break;
                case 3:
                    seqs.push_back(a);
                    break;
                case 4:
                    keyPlayers[r[5].as<std::string>()] = a;
                    break;
                default:
                    bucket[r[5].as<std::string>()] =
                        Bucket{std::strtod(r[6].c_str(), nullptr), r[4].as<std::int64_t>(), false};
                    break;
            }
        }
        // UNION ALL promises no row order. Sorted, the numbers are handed out ascending, so of two
        // equal scores on one board the one queued first ranks higher. Numbers left over become
        // gaps in the sequence.
        std::sort(seqs.begin(), seqs.end());
        std::size_t nextSeq = 0;
        std::map<Board, std::int64_t> added;

        for (std::size_t i = 0; i < batch.size(); ++i) {
            const auto& u = batch[i];
            auto& w = out[i];
            w = Written{};
            w.shard = shard;
            std::int64_t playerId = u.playerId;
            if (playerId == 0) {
                // The key's request token first, as a request on a worker takes it (an unknown key's too).
                if (limited) {
                    auto b = bucket.find("k:" + u.keyName);
                    if (b == bucket.end()) throw StorageError("upload: request bucket not found");
                    auto& k = b->second;
                    const double burst = std::max(1.0, limit_.burst);
                    // Time since the last request refills the bucket up to the burst. At 2 per
                    // second with a burst of 5, a bucket of 0.5 tokens after 1000 ms holds 2.5,
                    // and this upload leaves 1.5. A clock that went backwards counts as no time
                    // passed.
                    const double refilled =
                        std::min(burst, k.tokens + double(std::max<std::int64_t>(0, u.nowMs - k.at)) * limit_.perSecond / 1000.0);
                    // A refusal leaves the bucket untouched and not dirty, so the stored time
                    // stays put and the fraction keeps growing from it.
                    if (refilled < 1) {
                        w.error = code::TooOften;
                        continue;
                    }
                    k = Bucket{refilled - 1, std::max(k.at, u.nowMs), true};
                }
                auto p = keyPlayers.find(u.keyName);
                if (p == keyPlayers.end()) {
                    w.error = code::NoSuchUser;
                    continue;
                }
                playerId = p->second;
            }
            w.playerId = playerId;
            auto player = who.find(playerId);
            if (player == who.end()) {
                w.error = code::NoSuchUser;
                continue;
            }
            // A hidden (banned) player's scores are not taken.
            if (player->second.second) {
                w.error = code::InvalidRequest;
                continue;
            }
            w.up.playerName = player->second.first;
            w.up.playerId = playerId;
            Board b{u.gameid, u.boardId};
            // The read asked for one tie number per upload and each upload uses at most one. A
            // missing counter row or number throws, which fails the whole batch rather than this
            // upload alone.
            if (!version.count(b) || nextSeq >= seqs.size())
                throw StorageError("upload: board counter not found");
            // Refers to the map entry itself, so a later upload by the same player to this board
            // is judged against the earlier one's result. A player without a score gets an entry
            // with `present` false, which is not written unless the rule takes the score.
            auto& s = stored[{u.gameid, u.boardId, playerId}];
            auto rule =
                UploadRule::of(s.present ? std::optional(s.score) : std::nullopt, u.score, u.override);
            w.up.isBreaking = rule.isBreaking;
            w.up.topScore = rule.topScore;
            if (rule.write) {
                if (s.present)
                    w.oldSeq = s.seq;
                else
                    ++added[b];
                // Marks the score as present, so a new player counts once. Two accepted uploads by
                // such a player in one batch add 1 to the board's players and 2 to its version,
                // and leave one row with the second score; the second result's oldSeq is the first
                // one's number.
                s = Stored{true, true, u.score, seqs[nextSeq++], u.nowMs};
                w.changed = true;
                w.version = ++version[b];
            }
            w.seq = s.seq;
        }

        std::string writes;
        Column game, board, player, score, seq, at;
        // The map holds one entry per board and player, so each row appears once in the INSERT;
        // PostgreSQL refuses an ON CONFLICT DO UPDATE that touches the same row twice.
        for (const auto& [key, st] : stored) {
            if (!st.dirty) continue;
            game.add(num(std::get<0>(key)));
            board.add(num(std::get<1>(key)));
            player.add(num(std::get<2>(key)));
            score.add(PgRankCount::exact(st.score));
            seq.add(num(st.seq));
            at.add(num(st.at));
        }
        Column changedGame, changedBoard, newPlayers, changes;
        for (const auto& [b, v] : version) {
            if (v == was[b]) continue;
            changedGame.add(num(b.first));
            changedBoard.add(num(b.second));
            newPlayers.add(num(added[b]));
            changes.add(num(v - was[b]));
        }
        if (nextSeq > 0) {  // something to write
            writes += "EXECUTE kv_write_scores" +
                      args({game.as("bigint"), board.as("bigint"), player.as("bigint"), score.as("double precision"),
                            seq.as("bigint"), at.as("bigint")}) +
                      "; EXECUTE kv_count" +
                      args({changedGame.as("bigint"), changedBoard.as("bigint"), newPlayers.as("bigint"),
                            changes.as("bigint"), num(shard)}) +
                      "; ";
        }
        Column bucketName, bucketTokens, bucketAt;
        for (const auto& [name, k] : bucket) {
            if (!k.dirty) continue;
            bucketName.add(name);
            bucketTokens.add(PgRankCount::exact(k.tokens));
            bucketAt.add(num(k.at));
        }
        // Separate from the score writes: a batch that changed no score, or whose keys were all
        // unknown, still has to store the tokens it spent.
        if (!bucketName.empty()) {
            writes += "EXECUTE kv_write_buckets" +
                      args({bucketName.as("text"), bucketTokens.as("double precision"), bucketAt.as("bigint")}) + "; ";
        }
        // Not sent yet: dropping the connection rolls the batch back, even on a stopped server.
        if (Clock::now() >= deadline) throw StorageError("upload: no answer before the deadline");
        // The second round trip: the writes and the COMMIT.
        n.exec(writes + "COMMIT");
    } catch (const std::exception& e) {
        // The connection may still be inside the open transaction, so it must not return to the
        // pool; closing it makes the server roll back what was not committed. When the watchdog
        // shut the socket, the deadline is reported instead of the broken connection it caused.
        lease.discard();
        if (lease.expired()) throw StorageError("upload: no answer before the deadline");
        throw StorageError(std::string("upload: ") + e.what());
    }
}

}  // namespace rankd
