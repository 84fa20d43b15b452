#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "AchievementDef.h"
#include "SqliteDb.h"

namespace rankd {

// Every SQL statement of the server, each with bound parameters. Methods that write are called
// only on the writer connection (inside a WriteQueue job); the others on any connection.
class RankStore {
public:
    struct Player {
        std::int64_t id = 0;
        std::string passwordHash;
        std::string name;
    };
    struct Score {
        double score = 0;
        std::int64_t seq = 0;
    };
    struct Upload {
        double topScore = 0;  // the stored score after the upload
        std::int64_t seq = 0;  // its tie order
        bool isBreaking = false;
    };
    struct Progress {
        std::int64_t point = 0;
        std::string value;
    };

    // Save quota per player: distinct game ids and bytes over all slots.
    RankStore(int sessionsPerPlayer, int saveGames = 10, std::size_t saveBytes = 256 * 1024);

    // Creates the tables, replaces the achievement definitions and reads the tie sequence.
    void prepare(SqliteDb& db, const std::vector<AchievementDef>& achievements);

    std::optional<Player> playerByUserName(SqliteDb& db, const std::string& userName);
    std::optional<std::int64_t> playerForKey(SqliteDb& db, const std::string& key);
    std::string playerName(SqliteDb& db, std::int64_t playerId);
    // Names of several players in one query; ids without a player are missing from the map.
    std::unordered_map<std::int64_t, std::string> playerNames(SqliteDb& db, const std::vector<std::int64_t>& ids);

    // Writes. A taken user name throws RankError(12000).
    std::int64_t addPlayer(SqliteDb& db, const std::string& userName, const std::string& hash,
                           const std::string& name, std::int64_t nowMs);
    // A new random login key for the player; only its hash is stored. Old keys beyond the
    // per-player limit are dropped, oldest first.
    std::string newSession(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs);
    // The same; `trimmed` tells whether older keys of the player were deleted.
    std::string newSession(SqliteDb& db, std::int64_t playerId, std::int64_t nowMs, bool& trimmed);
    void setPlayerName(SqliteDb& db, std::int64_t playerId, const std::string& name);
    // Creates the board on its first upload (the caller checked that it is a listed board).
    Upload upload(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                  std::int64_t rankType, bool override, std::int64_t nowMs);
    // A save beyond the player's quota throws RankError(10003).
    void save(SqliteDb& db, std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& json,
              std::int64_t nowMs);
    Progress progress(SqliteDb& db, std::int64_t playerId, const AchievementDef& def, std::int64_t point,
                      const std::string& value, std::int64_t nowMs);

    // Reads.
    std::optional<Score> scoreOf(SqliteDb& db, std::int64_t gameid, std::int64_t boardId, std::int64_t playerId);
    std::optional<std::array<std::string, 3>> load(SqliteDb& db, std::int64_t playerId, std::int64_t gameid);
    std::optional<AchievementDef> achievement(SqliteDb& db, std::int64_t gameid, std::int64_t aid);
    std::vector<std::pair<AchievementDef, Progress>> achievements(SqliteDb& db, std::int64_t playerId,
                                                                  std::int64_t gameid);

    static std::string keyHash(const std::string& key);

private:
    int sessionsPerPlayer_;
    int saveGames_;
    std::size_t saveBytes_;
    std::atomic<std::int64_t> nextSeq_{1};  // used by the writer only
};

}  // namespace rankd
