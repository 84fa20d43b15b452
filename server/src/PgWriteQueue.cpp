#include "PgWriteQueue.h"

#include <algorithm>
#include <map>
#include <pqxx/pqxx>
#include <set>
#include <tuple>
#include <unordered_map>

#include "PgRankCount.h"
#include "RankError.h"
#include "StorageError.h"
#include "UploadRule.h"

namespace rankd {

namespace {
constexpr std::size_t kMaxBatch = 512;

std::string num(std::int64_t v) { return std::to_string(v); }

// A column of numbers as one array literal: PostgreSQL parses and plans it as one value, where a
// list of row values costs it planning time per row.
class Column {
public:
    void add(const std::string& v) { text_ += (text_.empty() ? "" : ",") + v; }
    std::string as(const char* type) const { return "'{" + text_ + "}'::" + type + "[]"; }

private:
    std::string text_;
};

}  // namespace

PgWriteQueue::PgWriteQueue(PgPool& pool, AfterCommit after) : pool_(pool), after_(std::move(after)) {
    thread_ = std::thread([this] { loop(); });
}

PgWriteQueue::~PgWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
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

void PgWriteQueue::loop() {
    for (;;) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, nothing left
            while (!waiting_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            }
        }
        std::stable_sort(batch.begin(), batch.end(), [](const Pending& a, const Pending& b) {
            return std::pair(a.upload.gameid, a.upload.boardId) <
                   std::pair(b.upload.gameid, b.upload.boardId);
        });
        std::vector<Upload> uploads;
        auto deadline = Clock::time_point::max();
        for (const auto& p : batch) {
            uploads.push_back(p.upload);
            deadline = std::min(deadline, p.deadline);
        }
        std::vector<Written> out(batch.size());
        bool committed = false;
        try {
            write(uploads, deadline, out);
            committed = true;
        } catch (const std::exception& e) {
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
            if (after_) after_(uploads, out);
        }
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(out[i]);
    }
}

void PgWriteQueue::write(const std::vector<Upload>& batch, Clock::time_point deadline,
                         std::vector<Written>& out) {
    using Board = std::pair<std::int64_t, std::int64_t>;
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // The batch is in board order: new board rows and row locks go in that order.
    std::vector<Board> boards;
    std::string newBoards, boardKeys;
    Column keyGame, keyBoard, keyPlayer, playerIds;
    std::set<std::int64_t> players;
    for (const auto& u : batch) {
        Board b{u.gameid, u.boardId};
        if (boards.empty() || boards.back() != b) {
            if (!boards.empty()) newBoards += ',', boardKeys += ',';
            boards.push_back(b);
            newBoards += "(" + num(u.gameid) + "," + num(u.boardId) + "," + num(u.rankType) + ",0,0," +
                         num(u.nowMs) + ")";
            boardKeys += "(" + num(u.gameid) + "," + num(u.boardId) + ")";
        }
        keyGame.add(num(u.gameid));
        keyBoard.add(num(u.boardId));
        keyPlayer.add(num(u.playerId));
        if (players.insert(u.playerId).second) playerIds.add(num(u.playerId));
    }

    auto lease = pool_.lease(deadline);
    try {
        pqxx::nontransaction n(*lease);
        // One round trip: the new board rows, the row locks in key order, then one statement that
        // reads (after the locks, so it sees every commit before them) the board versions, the
        // players, their stored scores and enough tie numbers.
        auto read = n.exec(
            "BEGIN; INSERT INTO boards(gameid, board_id, rank_type, players, version, created_at) VALUES " +
            newBoards + " ON CONFLICT DO NOTHING; SELECT 1 FROM boards WHERE (gameid, board_id) IN (" +
            boardKeys +
            ") ORDER BY gameid, board_id FOR UPDATE; "
            "SELECT 0, gameid, board_id, version, 0, NULL::text FROM boards WHERE (gameid, board_id) IN (" +
            boardKeys +
            ") UNION ALL SELECT 1, id, CASE WHEN hidden THEN 1 ELSE 0 END, 0, 0, player_name FROM players "
            "WHERE id = ANY(" +
            playerIds.as("bigint") +
            ") UNION ALL SELECT 2, s.gameid, s.board_id, s.player_id, s.reached_seq, s.score::text FROM "
            "scores AS s "
            "JOIN unnest(" +
            keyGame.as("bigint") + ", " + keyBoard.as("bigint") + ", " + keyPlayer.as("bigint") +
            ") AS k(g, b, p) ON s.gameid = k.g AND s.board_id = k.b AND s.player_id = k.p "
            "UNION ALL SELECT 3, nextval('score_seq'), 0, 0, 0, NULL FROM generate_series(1, " +
            num(std::int64_t(batch.size())) + ")");
        std::map<Board, std::int64_t> was, version;
        std::unordered_map<std::int64_t, std::pair<std::string, bool>> who;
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
                default:
                    seqs.push_back(a);
                    break;
            }
        }
        std::sort(seqs.begin(), seqs.end());
        std::size_t nextSeq = 0;
        std::map<Board, std::int64_t> added;

        for (std::size_t i = 0; i < batch.size(); ++i) {
            const auto& u = batch[i];
            auto& w = out[i];
            w = Written{};
            auto player = who.find(u.playerId);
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
            Board b{u.gameid, u.boardId};
            if (!version.count(b) || nextSeq >= seqs.size())
                throw StorageError("upload: board row not found");
            auto& s = stored[{u.gameid, u.boardId, u.playerId}];
            auto rule =
                UploadRule::of(s.present ? std::optional(s.score) : std::nullopt, u.score, u.override);
            w.up.isBreaking = rule.isBreaking;
            w.up.topScore = rule.topScore;
            if (rule.write) {
                if (s.present)
                    w.oldSeq = s.seq;
                else
                    ++added[b];
                s = Stored{true, true, u.score, seqs[nextSeq++], u.nowMs};
                w.changed = true;
                w.version = ++version[b];
            }
            w.seq = s.seq;
        }

        std::string writes;
        Column game, board, player, score, seq, at;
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
            writes +=
                "INSERT INTO scores(gameid, board_id, player_id, score, reached_seq, reached_at) SELECT * "
                "FROM unnest(" +
                game.as("bigint") + ", " + board.as("bigint") + ", " + player.as("bigint") + ", " +
                score.as("double precision") + ", " + seq.as("bigint") + ", " + at.as("bigint") +
                ") ON CONFLICT (gameid, board_id, player_id) DO UPDATE SET score = excluded.score, "
                "reached_seq = excluded.reached_seq, reached_at = excluded.reached_at; "
                "UPDATE boards AS b SET players = b.players + v.added, version = b.version + v.changes "
                "FROM unnest(" +
                changedGame.as("bigint") + ", " + changedBoard.as("bigint") + ", " + newPlayers.as("bigint") +
                ", " + changes.as("bigint") +
                ") AS v(g, bd, added, changes) WHERE b.gameid = v.g AND b.board_id = v.bd; ";
        }
        // Not sent yet: dropping the connection rolls the batch back, even on a stopped server.
        if (Clock::now() >= deadline) throw StorageError("upload: no answer before the deadline");
        // The second round trip: the writes and the COMMIT.
        n.exec(writes + "COMMIT");
    } catch (const std::exception& e) {
        lease.discard();
        if (lease.expired()) throw StorageError("upload: no answer before the deadline");
        throw StorageError(std::string("upload: ") + e.what());
    }
}

}  // namespace rankd
