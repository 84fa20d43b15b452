/*
 * Keeps each board's ranking in Redis as a sorted set, beside a hash of the version applied per
 * shard and a counter of changes. applyAll adds changes in version order; when one is missing, its
 * script deletes the hash, which marks the board as stale. read and current then report it as
 * behind until rebuild writes set and hash anew. Each Lua script runs atomically in Redis, and the
 * change counter ties together the two scripts that one read needs.
 */
#include "RedisRankIndex.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <hiredis/hiredis.h>

namespace rankd {

namespace {

// KEYS: set, versions, changes. ARGV: shard, version, score, member, replaced member or ''.
const char* const kApply = R"lua(
if redis.call('EXISTS', KEYS[2]) == 0 then return -1 end
local v = tonumber(redis.call('HGET', KEYS[2], ARGV[1]) or '0')
local want = tonumber(ARGV[2])
if v == want - 1 then
  if ARGV[5] ~= '' and redis.call('ZREM', KEYS[1], ARGV[5]) == 0 then
    redis.call('DEL', KEYS[2])
    return -1
  end
  redis.call('ZADD', KEYS[1], ARGV[3], ARGV[4])
  redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
  redis.call('INCR', KEYS[3])
  return redis.call('ZREVRANK', KEYS[1], ARGV[4])
end
if v < want then redis.call('DEL', KEYS[2]) end
return -1
)lua";

// KEYS: set, versions, changes. ARGV: the caller's member or '', then shard, version pairs.
// {changes, size, the caller's 0-based rank (-1: none)}; changes -1: behind, -2: moved.
const char* const kHead = R"lua(
if redis.call('EXISTS', KEYS[2]) == 0 then return {-1, 0, 0} end
for i = 2, #ARGV, 2 do
  if tonumber(redis.call('HGET', KEYS[2], ARGV[i]) or '0') < tonumber(ARGV[i + 1]) then return {-1, 0, 0} end
end
local r = -1
if ARGV[1] ~= '' then
  r = redis.call('ZREVRANK', KEYS[1], ARGV[1])
  if not r then return {-2, 0, 0} end
end
return {tonumber(redis.call('GET', KEYS[3]) or '0'), redis.call('ZCARD', KEYS[1]), r}
)lua";

// Returns rows only while the counter still equals the one the head script saw. The hash is
// checked too, because invalidate and a version gap delete it without raising the counter. The
// false arrives as a nil reply, not an array.
const char* const kSlice = R"lua(
if redis.call('EXISTS', KEYS[2]) == 0 or (redis.call('GET', KEYS[3]) or '0') ~= ARGV[1] then return false end
return redis.call('ZREVRANGE', KEYS[1], ARGV[2], ARGV[3], 'WITHSCORES')
)lua";

// 17 significant digits bring any finite double back unchanged, so two close scores do not become
// a tie on the way to Redis.
std::string exact(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// Redis returns counts and ranks as integers but stored values as strings; both are accepted, and
// any other type, nil included, throws.
std::int64_t integerOf(const redisReply* r) {
    if (r->type == REDIS_REPLY_INTEGER) return r->integer;
    if (r->type == REDIS_REPLY_STRING) return std::strtoll(r->str, nullptr, 10);
    throw RedisError("unexpected reply");
}

// Entries per ZADD in a rebuild, which bounds the length of one command: 1200 entries go out as
// 500, 500 and 200.
constexpr std::size_t kChunk = 500;

}  // namespace

RedisRankIndex::RedisRankIndex(RedisClient& client, std::string prefix) : client_(client), prefix_(std::move(prefix)) {}

// Redis orders equal scores by the member's bytes, and the board is read in reverse. Subtracting
// seq from the maximum puts the earlier score first: seq 1 gives a prefix ending in e, seq 2 one
// ending in d. The fixed 16 digits make byte order match number order; seq must not be negative,
// or the subtraction overflows.
std::string RedisRankIndex::member(std::int64_t seq, std::int64_t playerId) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%016" PRIx64 ":%" PRId64,
                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - seq), playerId);
    return buf;
}

std::string RedisRankIndex::setKey(std::int64_t gameid, std::int64_t boardId) const {
    return prefix_ + "board:" + std::to_string(gameid) + ":" + std::to_string(boardId);
}

std::string RedisRankIndex::versionsKey(std::int64_t gameid, std::int64_t boardId) const {
    return prefix_ + "versions:" + std::to_string(gameid) + ":" + std::to_string(boardId);
}

std::string RedisRankIndex::changesKey(std::int64_t gameid, std::int64_t boardId) const {
    return prefix_ + "changes:" + std::to_string(gameid) + ":" + std::to_string(boardId);
}

std::vector<std::string> RedisRankIndex::headCommand(std::int64_t gameid, std::int64_t boardId,
                                                     const Versions& versions, const std::string& me) const {
    // The "3" tells Redis how many keys follow. The member comes first among the arguments even
    // when empty, since the script reads the shard and version pairs from the second one on.
    std::vector<std::string> cmd{"EVAL", kHead, "3", setKey(gameid, boardId), versionsKey(gameid, boardId),
                                 changesKey(gameid, boardId), me};
    for (const auto& [shard, v] : versions) {
        cmd.push_back(std::to_string(shard));
        cmd.push_back(std::to_string(v));
    }
    return cmd;
}

// Gives one result per change, in order. With version 5 stored for a shard, 6 is applied, a
// repeated 5 is ignored and 8 makes the board stale; the last two give nullopt. Changes of one
// shard must therefore come in ascending version order.
std::vector<std::optional<std::int64_t>> RedisRankIndex::applyAll(const std::vector<Change>& changes) {
    std::vector<std::vector<std::string>> cmds;
    for (const auto& c : changes) {
        // The member contains seq, so a new score means a new member. The old one is named here to
        // be removed, or the player would be listed twice.
        cmds.push_back({"EVAL", kApply, "3", setKey(c.gameid, c.boardId), versionsKey(c.gameid, c.boardId),
                        changesKey(c.gameid, c.boardId), std::to_string(c.shard), std::to_string(c.version),
                        exact(c.score), member(c.seq, c.playerId),
                        c.oldSeq ? member(*c.oldSeq, c.playerId) : std::string()});
    }
    std::vector<std::optional<std::int64_t>> ranks;
    if (cmds.empty()) return ranks;
    for (const auto& r : client_.pipeline(cmds)) {
        std::int64_t rank = integerOf(r.get());
        // The 0-based rank becomes 1-based. It holds for the moment of that change; later ones in
        // the same batch may move the player.
        ranks.push_back(rank < 0 ? std::nullopt : std::optional(rank + 1));
    }
    return ranks;
}

std::optional<RedisRankIndex::View> RedisRankIndex::read(std::int64_t gameid, std::int64_t boardId,
                                                         const Versions& versions, std::int64_t playerId,
                                                         std::optional<std::int64_t> mySeq,
                                                         const RankBackend::Placement& place) {
    auto head = client_.command(headCommand(gameid, boardId, versions, mySeq ? member(*mySeq, playerId) : std::string()));
    if (head->type != REDIS_REPLY_ARRAY || head->elements != 3) throw RedisError("unexpected reply");
    std::int64_t seen = integerOf(head->element[0]);
    // Either the board is behind the wanted versions or the caller's member is not in the set, for
    // example because a newer score replaced it.
    if (seen < 0) return std::nullopt;
    View view;
    view.total = integerOf(head->element[1]);
    std::int64_t mine = integerOf(head->element[2]);
    view.myRank = mine < 0 ? 0 : mine + 1;
    // The window can depend on the total and the caller's rank, so the rows need a second command.
    auto w = place(view.total, view.myRank);
    view.offset = w.offset;
    if (w.count <= 0 || w.offset >= view.total) return view;
    // ZREVRANGE includes its end: offset 20 and count 10 ask for 20 to 29. Near the end of the
    // board fewer rows come back.
    auto slice = client_.command({"EVAL", kSlice, "3", setKey(gameid, boardId), versionsKey(gameid, boardId),
                                  changesKey(gameid, boardId),
                                  std::to_string(seen), std::to_string(w.offset),
                                  std::to_string(w.offset + w.count - 1)});
    if (slice->type != REDIS_REPLY_ARRAY) return std::nullopt;  // changed between the two reads
    // Members and scores alternate in the reply. Only the player id is taken from the member; the
    // entry's seq is not filled in.
    for (std::size_t i = 0; i + 1 < slice->elements; i += 2) {
        std::string m(slice->element[i]->str, slice->element[i]->len);
        auto colon = m.find(':');
        if (colon == std::string::npos) throw RedisError("bad member");
        Entry e;
        e.playerId = std::strtoll(m.c_str() + colon + 1, nullptr, 10);
        e.score = std::strtod(slice->element[i + 1]->str, nullptr);
        view.rows.push_back(e);
    }
    return view;
}

// The entries must include every change the versions count, because applyAll ignores changes up to
// those versions afterwards.
void RedisRankIndex::rebuild(std::int64_t gameid, std::int64_t boardId, const Versions& versions,
                             const std::vector<Entry>& entries) {
    const std::string key = setKey(gameid, boardId);
    std::vector<std::vector<std::string>> cmds;
    // Everything up to EXEC takes effect at once, so a reader does not meet a half-filled set.
    // Without entries no ZADD is sent and the board is simply empty.
    cmds.push_back({"MULTI"});
    cmds.push_back({"DEL", key});
    for (std::size_t i = 0; i < entries.size(); i += kChunk) {
        std::vector<std::string> zadd{"ZADD", key};
        for (std::size_t j = i; j < std::min(entries.size(), i + kChunk); ++j) {
            zadd.push_back(exact(entries[j].score));
            zadd.push_back(member(entries[j].seq, entries[j].playerId));
        }
        cmds.push_back(std::move(zadd));
    }
    // The hash always has a field, so that it exists for a board of no counters too.
    std::vector<std::string> hset{"HSET", versionsKey(gameid, boardId), "-", "0"};
    for (const auto& [shard, v] : versions) {
        hset.push_back(std::to_string(shard));
        hset.push_back(std::to_string(v));
    }
    // Deleting first drops shards that are not in the new versions.
    cmds.push_back({"DEL", versionsKey(gameid, boardId)});
    cmds.push_back(std::move(hset));
    // Makes a read that took its head before the rebuild fail its second step. The counter is
    // raised, not reset, so that an old number does not match again.
    cmds.push_back({"INCR", changesKey(gameid, boardId)});
    cmds.push_back({"EXEC"});
    client_.pipeline(cmds);
}

bool RedisRankIndex::current(std::int64_t gameid, std::int64_t boardId, const Versions& versions) {
    auto head = client_.command(headCommand(gameid, boardId, versions, std::string()));
    if (head->type != REDIS_REPLY_ARRAY || head->elements != 3) throw RedisError("unexpected reply");
    // Without a caller's member the script gives -1 for a stale board and otherwise the counter,
    // where 0 is valid too.
    return integerOf(head->element[0]) >= 0;
}

// Deleting the hash is enough: the scripts check it before they touch the set, so the old rows
// stay unread until a rebuild replaces them.
void RedisRankIndex::invalidate(std::int64_t gameid, std::int64_t boardId) {
    client_.command({"DEL", versionsKey(gameid, boardId)});
}

}  // namespace rankd
