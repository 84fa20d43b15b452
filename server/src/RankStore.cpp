/*
 * Runs the server's SQL on whichever connection the caller passes in; in memory it keeps only the
 * limits and the counter that orders equal scores. prepare comes before any upload, since it
 * creates the tables and sets that counter from the stored scores. A login reads the password hash
 * by user name, then stores a hashed session key, which playerForKey later finds by hashing the
 * key it is given. Apart from prepare no method begins a transaction, so the several statements of
 * upload, save or newSession hold together only inside one the caller opened.
 */
#include "RankStore.h"

#include <sodium.h>

#include "RankError.h"
#include "SchemaSql.h"
#include "SqliteError.h"
#include "UploadRule.h"

namespace rankd {

RankStore::RankStore(int sessionsPerPlayer, int saveGames, std::size_t saveBytes)
    : sessionsPerPlayer_(sessionsPerPlayer), saveGames_(saveGames), saveBytes_(saveBytes) {}

void RankStore::prepare(SqliteDb& db, const std::vector<AchievementDef>& achievements) {
    db.exec(kSchemaSql);
    {
        // A players table without the column gets it here. The check is needed because SQLite
        // refuses to add a column that exists, and the default because a NOT NULL column added to
        // a table must have one.
        auto q = db.query("SELECT count(*) FROM pragma_table_info('players') WHERE name = 'hidden'");
        q->step();
        if (q->int64(0) == 0) db.exec("ALTER TABLE players ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0");
    }
    // The delete and the inserts commit together, so another connection sees the old definitions
    // or the new ones, not an empty table in between. IMMEDIATE takes the write lock at the start
    // rather than at the first write.
    db.exec("BEGIN IMMEDIATE");
    try {
        db.query("DELETE FROM achievement_defs")->run();
        for (const auto& a : achievements) {
            // When two definitions collide on the table's unique key, the later one in the list
            // replaces the earlier one instead of failing the whole load.
            auto q = db.query(
                "INSERT OR REPLACE INTO achievement_defs(gameid, aid, name, max_point, score, a_type, ex_data) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            q->bind(1, a.gameid).bind(2, a.aid).bind(3, a.name).bind(4, a.maxPoint).bind(5, a.score);
            q->bind(6, a.aType).bind(7, a.exData).run();
        }
        db.exec("COMMIT");
    } catch (...) {
        // Ends the transaction before the error goes on; otherwise the connection would keep it
        // open, along with the write lock.
        db.exec("ROLLBACK");
        throw;
    }
    // Continues the tie order after a restart: with 41 as the highest stored number the next is
    // 42, and with no scores coalesce turns NULL into 0, so it starts at 1.
    auto q = db.query("SELECT coalesce(max(reached_seq), 0) + 1 FROM scores");
    q->step();
    nextSeq_ = q->int64(0);
}

std::optional<RankStore::Player> RankStore::playerByUserName(SqliteDb& db, const std::string& userName) {
    auto q = db.query("SELECT id, password_hash, player_name FROM players WHERE username = ?1");
    q->bind(1, userName);
    if (!q->step()) return std::nullopt;
    return Player{q->int64(0), q->text(1), q->text(2)};
}

// An unkeyed 32-byte BLAKE2b hash. The same key gives the same hash, so a session can be found by
// equality. The result is raw bytes that may include zeros, hence the explicit length here and
// bindBlob in the callers.
std::string RankStore::keyHash(const std::string& key) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::optional<std::int64_t> RankStore::playerForKey(SqliteDb& db, const std::string& key) {
    // newSession hands out 32 bytes as 64 hex digits, so a key of another length cannot match and
    // costs no hash or query.
    if (key.size() != 64) return std::nullopt;
    std::string h = keyHash(key);
    auto q = db.query("SELECT player_id FROM sessions WHERE key_hash = ?1");
    q->bindBlob(1, h.data(), static_cast<int>(h.size()));
    if (!q->step()) return std::nullopt;
    return q->int64(0);
}

// An unknown id gives an empty string, which the caller cannot tell from an empty name.
std::string RankStore::playerName(SqliteDb& db, std::int64_t playerId) {
    auto q = db.query("SELECT player_name FROM players WHERE id = ?1");
    q->bind(1, playerId);
    return q->step() ? q->text(0) : std::string();
}

std::unordered_map<std::int64_t, std::string> RankStore::playerNames(SqliteDb& db,
                                                                   const std::vector<std::int64_t>& ids) {
    std::unordered_map<std::int64_t, std::string> out;
    if (ids.empty()) return out;
    // One statement per list length (at most max_rows of them, each prepared once per connection).
    std::string sql = "SELECT id, player_name FROM players WHERE id IN (?1";
    // Only placeholder numbers go into the text, the ids are bound below. The first is already
    // there, so three ids give "IN (?1,?2,?3)".
    for (std::size_t i = 2; i <= ids.size(); ++i) sql += ",?" + std::to_string(i);
    sql += ")";
    auto q = db.query(sql);
    for (std::size_t i = 0; i < ids.size(); ++i) q->bind(static_cast<int>(i + 1), ids[i]);
    while (q->step()) out.emplace(q->int64(0), q->text(1));
    return out;
}

std::int64_t RankStore::addPlayer(SqliteDb& db, const std::string& userName, const std::string& hash,
                                  const std::string& name, std::int64_t nowMs) {
    // Checking the name and inserting it are one statement, so two registrations of one name
    // cannot both succeed. On a conflict DO NOTHING returns no row, which is how the taken name is
    // noticed.
    auto q = db.query(
        "INSERT INTO players(username, password_hash, player_name, created_at) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(username) DO NOTHING RETURNING id");
    q->bind(1, userName).bind(2, hash).bind(3, name).bind(4, nowMs);
    if (!q->step()) throw RankError(code::NameTaken);
    std::int64_t id = q->int64(0);
    q->run();
    return id;
}

std::string RankStore::newSession(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs) {
    bool trimmed = false;
    return newSession(db, playerId, nowMs, trimmed);
}

// The key itself goes only to the caller. The new session is inserted before the trim, so it
// counts toward the limit.
std::string RankStore::newSession(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs, bool& trimmed) {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    std::string key(hex);
    std::string h = keyHash(key);
    auto ins = db.query("INSERT INTO sessions(key_hash, player_id, created_at) VALUES(?1, ?2, ?3)");
    ins->bindBlob(1, h.data(), static_cast<int>(h.size())).bind(2, playerId).bind(3, nowMs).run();
    // OFFSET skips the newest sessions and LIMIT -1 takes all the rest: with a limit of 3 and 5
    // sessions, the 2 oldest are deleted.
    auto trim = db.query(
        "DELETE FROM sessions WHERE key_hash IN (SELECT key_hash FROM sessions WHERE player_id = ?1 "
        "ORDER BY created_at DESC LIMIT -1 OFFSET ?2)");
    trim->bind(1, playerId).bind(2, sessionsPerPlayer_).run();
    // Must directly follow the trim, because the count belongs to the latest write on this
    // connection.
    trimmed = db.changes() > 0;
    return key;
}

void RankStore::setPlayerName(SqliteDb& db, std::int64_t playerId, const std::string& name) {
    db.query("UPDATE players SET player_name = ?2 WHERE id = ?1")->bind(1, playerId).bind(2, name).run();
}

RankStore::Upload RankStore::upload(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId,
                                    double score, std::int64_t rankType, bool override, std::int64_t nowMs) {
    // Read before anything is written: whether an old score exists decides if the board may need
    // creating and if the player is counted below.
    auto old = scoreOf(db, gameid, boardId, playerId);
    if (!old) {
        // A player with a score already has a board, so this runs only for a player's first one.
        // An existing board keeps the rank_type it was created with; the new row starts at 0
        // players and is counted up below.
        db.query(
              "INSERT INTO boards(gameid, board_id, rank_type, players, created_at) VALUES(?1, ?2, ?3, 0, ?4) "
              "ON CONFLICT DO NOTHING")
            ->bind(1, gameid)
            .bind(2, boardId)
            .bind(3, rankType)
            .bind(4, nowMs)
            .run();
    }
    auto rule = UploadRule::of(old ? std::optional(old->score) : std::nullopt, score, override);
    Upload up;
    up.isBreaking = rule.isBreaking;
    Score now = old ? *old : Score{};
    if (rule.write) {
        // A sequence number is used up only when the score is written. An upload the rule does not
        // write keeps its place among ties: with 500 stored at number 7, the answer is again 500
        // and 7.
        now = {score, nextSeq_++};
        db.query(
              "INSERT INTO scores(gameid, board_id, player_id, score, reached_seq, reached_at) "
              "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(gameid, board_id, player_id) DO UPDATE SET "
              "score = excluded.score, reached_seq = excluded.reached_seq, reached_at = excluded.reached_at")
            ->bind(1, gameid)
            .bind(2, boardId)
            .bind(3, playerId)
            .bind(4, score)
            .bind(5, now.seq)
            .bind(6, nowMs)
            .run();
        // Replacing a score leaves the count alone, so players stays the number of score rows on
        // the board.
        if (!old) {
            db.query("UPDATE boards SET players = players + 1 WHERE gameid = ?1 AND board_id = ?2")
                ->bind(1, gameid)
                .bind(2, boardId)
                .run();
        }
    }
    up.topScore = now.score;
    up.seq = now.seq;
    return up;
}

void RankStore::save(SqliteDb& db, std::int64_t playerId, std::int64_t gameid, std::int64_t slot,
                     const std::string& json, std::int64_t nowMs) {
    {
        // One query gives the player's distinct games, the rows of this game and the bytes of all
        // other slots. The slot about to be replaced counts as 0, and the cast makes length count
        // bytes, as json.size() does, not characters. The coalesce covers a player without saves,
        // where sum is NULL.
        auto q = db.query(
            "SELECT count(DISTINCT gameid), coalesce(sum(gameid = ?2), 0), "
            "coalesce(sum(CASE WHEN gameid = ?2 AND slot = ?3 THEN 0 ELSE length(CAST(data AS BLOB)) END), 0) "
            "FROM saves WHERE player_id = ?1");
        q->bind(1, playerId).bind(2, gameid).bind(3, slot);
        q->step();
        bool newGame = q->int64(1) == 0;
        // At the limit only another game is refused; further slots of a game already saved still
        // pass.
        if (newGame && q->int64(0) >= saveGames_) throw RankError(code::WrongSaveId);
        // With a quota of 262144, 200000 bytes in other slots and 60000 new ones make 260000 and
        // fit, whatever this slot held before. Reaching the quota exactly is allowed.
        if (static_cast<std::size_t>(q->int64(2)) + json.size() > saveBytes_) throw RankError(code::WrongSaveId);
    }
    db.query(
          "INSERT INTO saves(player_id, gameid, slot, data, updated_at) VALUES(?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT(player_id, gameid, slot) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at")
        ->bind(1, playerId)
        .bind(2, gameid)
        .bind(3, slot)
        .bind(4, json)
        .bind(5, nowMs)
        .run();
}

RankStore::Progress RankStore::progress(SqliteDb& db, std::int64_t playerId, const AchievementDef& def,
                                        std::int64_t point, const std::string& value, std::int64_t nowMs) {
    // Points do not go down: with 7 stored, an upload of 5 keeps 7, yet value and updated_at are
    // replaced. RETURNING gives the row as stored, not as sent.
    auto q = db.query(
        "INSERT INTO achievements(player_id, gameid, aid, point, value, updated_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(player_id, gameid, aid) DO UPDATE SET point = max(point, excluded.point), "
        "value = excluded.value, updated_at = excluded.updated_at RETURNING point, value");
    // Caps only the incoming points: 15 with a maximum of 10 counts as 10. Points stored under an
    // earlier, higher maximum stay, since the statement keeps the larger number.
    q->bind(1, playerId).bind(2, def.gameid).bind(3, def.aid).bind(4, std::min(point, def.maxPoint));
    q->bind(5, value).bind(6, nowMs);
    q->step();
    Progress p{q->int64(0), q->text(1)};
    q->run();
    return p;
}

std::optional<RankStore::Score> RankStore::scoreOf(SqliteDb& db, std::int64_t gameid, std::int64_t boardId,
                                                   std::int64_t playerId) {
    auto q = db.query(
        "SELECT score, reached_seq FROM scores WHERE gameid = ?1 AND board_id = ?2 AND player_id = ?3");
    q->bind(1, gameid).bind(2, boardId).bind(3, playerId);
    if (!q->step()) return std::nullopt;
    return Score{q->real(0), q->int64(1)};
}

std::optional<std::array<std::string, 3>> RankStore::load(SqliteDb& db, std::int64_t playerId, std::int64_t gameid) {
    auto q = db.query("SELECT slot, data FROM saves WHERE player_id = ?1 AND gameid = ?2");
    q->bind(1, playerId).bind(2, gameid);
    std::array<std::string, 3> slots;
    bool any = false;
    while (q->step()) {
        auto slot = q->int64(0);
        // Slots 1 to 3 map to indexes 0 to 2; a row with another slot is skipped, as it would
        // write outside the array.
        if (slot >= 1 && slot <= 3) {
            slots[slot - 1] = q->text(1);
            any = true;
        }
    }
    // No save at all gives nullopt. With only slot 2 saved, the array comes back with empty
    // strings around it.
    if (!any) return std::nullopt;
    return slots;
}

std::optional<AchievementDef> RankStore::achievement(SqliteDb& db, std::int64_t gameid, std::int64_t aid) {
    auto q = db.query(
        "SELECT name, max_point, score, a_type, ex_data FROM achievement_defs WHERE gameid = ?1 AND aid = ?2");
    q->bind(1, gameid).bind(2, aid);
    if (!q->step()) return std::nullopt;
    // The name is column 0 but follows the numbers in the struct, so the column indexes are out of
    // order on purpose.
    return AchievementDef{gameid, aid, q->int64(1), q->int64(2), q->int64(3), q->text(0), q->text(4)};
}

std::vector<std::pair<AchievementDef, RankStore::Progress>> RankStore::achievements(SqliteDb& db,
                                                                                    std::int64_t playerId,
                                                                                    std::int64_t gameid) {
    // The player condition belongs in ON: in WHERE it would drop the definitions the player has no
    // progress on, which are listed here with 0 points and an empty value.
    auto q = db.query(
        "SELECT d.aid, d.name, d.max_point, d.score, d.a_type, d.ex_data, coalesce(a.point, 0), coalesce(a.value, '') "
        "FROM achievement_defs AS d LEFT JOIN achievements AS a "
        "ON a.player_id = ?1 AND a.gameid = d.gameid AND a.aid = d.aid WHERE d.gameid = ?2 ORDER BY d.aid");
    q->bind(1, playerId).bind(2, gameid);
    std::vector<std::pair<AchievementDef, Progress>> out;
    while (q->step()) {
        out.push_back({AchievementDef{gameid, q->int64(0), q->int64(2), q->int64(3), q->int64(4), q->text(1), q->text(5)},
                       Progress{q->int64(6), q->text(7)}});
    }
    return out;
}

}  // namespace rankd
