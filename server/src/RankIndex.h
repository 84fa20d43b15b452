#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rankd {

// The order of one board in memory: higher score first, then earlier `seq` (the order scores
// were reached). Kept as a list of sorted blocks, so a rank or a slice costs one pass over the
// block sizes instead of counting database rows (100,000 players are ~200 blocks).
class RankIndex {
public:
    struct Entry {
        double score = 0;
        std::int64_t seq = 0;
        std::int64_t playerId = 0;
    };

    // Puts the player's entry at (score, seq), replacing an earlier one; setting the same
    // entry twice changes nothing.
    void set(std::int64_t playerId, double score, std::int64_t seq);
    std::optional<Entry> find(std::int64_t playerId) const;
    // 1-based position of the player's entry; 0 when the player has none.
    std::int64_t rankOf(std::int64_t playerId) const;
    // Up to `count` entries from 0-based position `offset` on.
    std::vector<Entry> slice(std::int64_t offset, std::int64_t count) const;
    std::int64_t size() const { return size_; }
    // Changes with every change of the order; unique in the process, so two orders (or one
    // before and after a change, or one loaded again) never share a stamp.
    std::uint64_t stamp() const { return stamp_; }

private:
    static bool before(const Entry& a, const Entry& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.seq != b.seq) return a.seq < b.seq;
        return a.playerId < b.playerId;
    }
    // The block that holds `e`, or would hold it when inserted.
    std::size_t blockFor(const Entry& e) const;
    void insert(const Entry& e);
    void erase(const Entry& e);

    std::vector<std::vector<Entry>> blocks_;
    std::unordered_map<std::int64_t, Entry> byPlayer_;
    std::int64_t size_ = 0;
    static std::uint64_t nextStamp();
    std::uint64_t stamp_ = nextStamp();
};

}  // namespace rankd
