#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AchievementDef.h"

namespace rankd {

// What the protocol needs from storage. Two implementations: SQLite with the order in memory
// (one server per database) and PostgreSQL with an optional shared Redis index (any number of
// servers). Methods are thread-safe; they throw RankError for protocol refusals and
// StorageError (or SqliteError) when the store fails.
class RankBackend {
public:
    struct Player {
        std::int64_t id = 0;
        std::string passwordHash;
        std::string name;
    };
    struct Session {
        std::string key;  // the new login key; only its hash is stored
        std::int64_t playerId = 0;
        std::string playerName;
    };
    struct Upload {
        double topScore = 0;  // the stored score after the upload
        bool isBreaking = false;
        std::int64_t rank = 0;
        std::string playerName;
        std::int64_t playerId = 0;  // filled in by uploadByKeyAsync()
    };
    struct Row {
        std::int64_t playerId = 0;
        double score = 0;
        std::string name;
    };
    // Rows to read from 0-based `offset`, given the board's size and the caller's rank (0: none).
    struct Window {
        std::int64_t offset = 0;
        std::int64_t count = 0;
    };
    using Placement = std::function<Window(std::int64_t total, std::int64_t myRank)>;
    struct Ranks {
        std::int64_t total = 0;
        std::int64_t myRank = 0;
        double myScore = 0;
        std::string myName;
        std::int64_t offset = 0;
        std::vector<Row> rows;
        // The rows as of these stamps: the same board, window and stamps always give the same
        // rows, names included (order 0: no such promise, nothing may be kept).
        std::uint64_t orderStamp = 0, namesStamp = 0;
    };
    struct Progress {
        std::int64_t point = 0;
        std::string value;
    };

    virtual ~RankBackend() = default;

    virtual bool healthy() = 0;
    // Groups (transactions) committed so far, for logs and benches.
    virtual std::uint64_t commits() const = 0;

    virtual std::optional<Player> playerByUserName(const std::string& userName) = 0;
    virtual std::optional<std::int64_t> playerForKey(const std::string& key) = 0;
    // The key's player when it is known without the store (a thread that must not wait asks
    // this); nullopt means "ask playerForKey", not "no such key".
    virtual std::optional<std::int64_t> knownPlayerForKey(const std::string& /*key*/) { return std::nullopt; }
    // A taken user name throws RankError(12000).
    virtual Session addPlayer(const std::string& userName, const std::string& hash, const std::string& name,
                              std::int64_t nowMs) = 0;
    virtual Session newSession(std::int64_t playerId, std::int64_t nowMs) = 0;
    virtual void setPlayerName(std::int64_t playerId, const std::string& name) = 0;
    // Creates the board on its first upload (the caller checked that it is listed). The rank is
    // read once the score is committed.
    virtual Upload upload(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, double score,
                          std::int64_t rankType, bool override, std::int64_t nowMs) = 0;
    // Whether uploadAsync() works here.
    virtual bool uploadsAsync() const { return false; }
    // upload() without waiting: `done` gets 0 and the upload, or the error code, on the store's
    // own thread. False when the store cannot (then nothing was done: call upload() instead).
    using UploadDone = std::function<void(int error, const Upload& upload)>;
    virtual bool uploadAsync(std::int64_t /*gameid*/, std::int64_t /*boardId*/, std::int64_t /*playerId*/,
                             double /*score*/, std::int64_t /*rankType*/, bool /*override*/, std::int64_t /*nowMs*/,
                             UploadDone /*done*/) {
        return false;
    }
    // Whether uploadByKeyAsync() works here.
    virtual bool uploadsByKey() const { return false; }
    // uploadAsync() for the player of the login key `key`, looked up by the store's writer with
    // the upload itself, which also takes the key's request token: `done` gets 12001 for an
    // unknown key, 10001 when the key's requests are spent, else the upload with its playerId.
    // False when the store cannot take this key so (then nothing was done).
    virtual bool uploadByKeyAsync(const std::string& /*key*/, std::int64_t /*gameid*/, std::int64_t /*boardId*/,
                                  double /*score*/, std::int64_t /*rankType*/, bool /*override*/,
                                  std::int64_t /*nowMs*/, UploadDone /*done*/) {
        return false;
    }
    // A board without uploads is empty.
    virtual Ranks ranks(std::int64_t gameid, std::int64_t boardId, std::int64_t playerId, const Placement& place) = 0;
    // ranks() when everything it needs is in memory, without touching the store; nullopt otherwise.
    virtual std::optional<Ranks> ranksFromMemory(std::int64_t /*gameid*/, std::int64_t /*boardId*/,
                                                 std::int64_t /*playerId*/, const Placement& /*place*/) {
        return std::nullopt;
    }
    // A save beyond the player's quota throws RankError(10003).
    virtual void save(std::int64_t playerId, std::int64_t gameid, std::int64_t slot, const std::string& json,
                      std::int64_t nowMs) = 0;
    virtual std::optional<std::array<std::string, 3>> load(std::int64_t playerId, std::int64_t gameid) = 0;
    virtual std::optional<AchievementDef> achievement(std::int64_t gameid, std::int64_t aid) = 0;
    virtual Progress progress(std::int64_t playerId, const AchievementDef& def, std::int64_t point,
                              const std::string& value, std::int64_t nowMs) = 0;
    virtual std::vector<std::pair<AchievementDef, Progress>> achievements(std::int64_t playerId,
                                                                          std::int64_t gameid) = 0;

    // Boards with a score, registered players.
    virtual std::pair<std::int64_t, std::int64_t> counts() = 0;

    // Operator's tools.
    struct PlayerInfo {
        std::int64_t id = 0;
        std::string userName;
        std::string name;
        bool hidden = false;
    };
    struct ScoreInfo {
        std::int64_t gameid = 0, boardId = 0;
        double score = 0;
        std::int64_t reachedAt = 0;
    };
    struct SaveInfo {
        std::int64_t gameid = 0, slot = 0;
        std::string data;
        std::int64_t updatedAt = 0;
    };
    struct AuditEntry {
        std::int64_t atMs = 0;
        std::string op, action, target, reason;
    };
    // Players whose nickname or user name contains `text` (at most `limit`).
    virtual std::vector<PlayerInfo> findPlayers(const std::string& text, int limit) = 0;
    virtual std::optional<PlayerInfo> playerInfo(std::int64_t playerId) = 0;
    virtual std::vector<ScoreInfo> scoresOf(std::int64_t playerId) = 0;
    virtual std::vector<SaveInfo> savesOf(std::int64_t playerId) = 0;
    // Each writes its audit entry in the same transaction; false when there was nothing to change.
    virtual bool removeScore(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId,
                             const AuditEntry& audit) = 0;
    // A hidden player keeps every row but is on no board (in every index) and cannot upload.
    virtual bool setHidden(std::int64_t playerId, bool hidden, const AuditEntry& audit) = 0;
    virtual bool renamePlayer(std::int64_t playerId, const std::string& name, const AuditEntry& audit) = 0;
    virtual std::vector<AuditEntry> auditLog(int limit) = 0;

    // Limits that several servers on one store must count together.
    // One upload by the player to the board; false beyond `perMinute` in a minute.
    virtual bool allowUpload(std::int64_t playerId, std::int64_t gameid, std::int64_t boardId, int perMinute) = 0;
    // One request with this login key; false when its bucket is empty.
    virtual bool allowKey(const std::string& key) = 0;
    // See LoginLockout: false when the account or the address is locked.
    virtual bool tryLogin(std::int64_t playerId, const std::string& address) = 0;
    virtual void loginSucceeded(std::int64_t playerId, const std::string& address) = 0;

protected:
    // findPlayers()'s LIKE pattern: the operator's text taken literally (escape character '\\').
    static std::string likePattern(const std::string& text) {
        std::string p = "%";
        for (char c : text) {
            if (c == '%' || c == '_' || c == '\\') p += '\\';
            p += c;
        }
        return p + "%";
    }
};

}  // namespace rankd
