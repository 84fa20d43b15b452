/*
 * Keeps one entry per player in rank order, as a list of sorted blocks beside a map from player id
 * to entry. set takes the old entry from the map to find it in the blocks, which are searched by
 * order and not by id, so both must hold the same values. rankOf and slice pass over whole blocks
 * by their size.
 */
#include "RankIndex.h"

#include <algorithm>
#include <atomic>

namespace rankd {

namespace {
constexpr std::size_t kBlock = 512;  // a block splits in two when it grows past twice this
}

std::size_t RankIndex::blockFor(const Entry& e) const {
    auto it = std::partition_point(blocks_.begin(), blocks_.end(),
                                   [&](const std::vector<Entry>& b) { return before(b.back(), e); });
    std::size_t i = static_cast<std::size_t>(it - blocks_.begin());
    // An entry after all others goes to the last block. There must be at least one block, or
    // size() - 1 wraps around.
    return std::min(i, blocks_.size() - 1);
}

void RankIndex::insert(const Entry& e) {
    if (blocks_.empty()) blocks_.emplace_back();
    std::size_t i = blocks_[0].empty() ? 0 : blockFor(e);  // empty blocks exist only at the start
    auto& b = blocks_[i];
    b.insert(std::upper_bound(b.begin(), b.end(), e, before), e);
    // The 1025th entry splits the block: 512 stay and 513 move to a new block right behind it.
    if (b.size() > 2 * kBlock) {
        std::vector<Entry> upper(b.begin() + static_cast<std::ptrdiff_t>(kBlock), b.end());
        b.resize(kBlock);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(upper));
    }
    ++size_;
}

void RankIndex::erase(const Entry& e) {
    std::size_t i = blockFor(e);
    auto& b = blocks_[i];
    auto it = std::lower_bound(b.begin(), b.end(), e, before);
    if (it == b.end() || it->playerId != e.playerId) return;  // not there: nothing to undo
    b.erase(it);
    // blockFor reads back() of the blocks, so no empty one may stay.
    if (b.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
    --size_;
}

// The counter is shared by all indexes, so no two changes get the same stamp.
std::uint64_t RankIndex::nextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void RankIndex::set(std::int64_t playerId, double score, std::int64_t seq) {
    Entry e{score, seq, playerId};
    auto it = byPlayer_.find(playerId);
    if (it != byPlayer_.end()) {
        // Repeating a change leaves the stamp alone.
        if (it->second.score == score && it->second.seq == seq) return;
        erase(it->second);
        it->second = e;
    } else {
        byPlayer_.emplace(playerId, e);
    }
    insert(e);
    stamp_ = nextStamp();
}

std::optional<RankIndex::Entry> RankIndex::find(std::int64_t playerId) const {
    auto it = byPlayer_.find(playerId);
    if (it == byPlayer_.end()) return std::nullopt;
    return it->second;
}

std::int64_t RankIndex::rankOf(std::int64_t playerId) const {
    auto e = find(playerId);
    if (!e) return 0;
    std::size_t i = blockFor(*e);
    std::int64_t rank = 0;
    for (std::size_t k = 0; k < i; ++k) rank += static_cast<std::int64_t>(blocks_[k].size());
    const auto& b = blocks_[i];
    // Ranks start at 1: behind a block of 600, position 4 has rank 605.
    return rank + (std::lower_bound(b.begin(), b.end(), *e, before) - b.begin()) + 1;
}

std::vector<RankIndex::Entry> RankIndex::slice(std::int64_t offset, std::int64_t count) const {
    std::vector<Entry> out;
    if (offset < 0 || count <= 0) return out;
    for (const auto& b : blocks_) {
        auto n = static_cast<std::int64_t>(b.size());
        // Offset 700 passes a block of 600 and starts at 100 in the next.
        if (offset >= n) {
            offset -= n;
            continue;
        }
        for (auto k = offset; k < n && static_cast<std::int64_t>(out.size()) < count; ++k) out.push_back(b[k]);
        offset = 0;
        if (static_cast<std::int64_t>(out.size()) == count) break;
    }
    return out;
}

}  // namespace rankd
