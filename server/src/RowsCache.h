#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <tuple>

namespace rankd {

// The JSON text of a rank list's rows, kept per board and window with the stamps of the order
// and names it was written from (see RankBackend::Ranks). A list whose stamps differ finds
// nothing and replaces the entry, so a text never outlives the change that ends it. Past
// `capacity` windows it starts again empty.
class RowsCache {
  public:
    struct Key {
        std::int64_t gameid = 0, boardId = 0, offset = 0, count = 0;
        bool operator<(const Key& o) const {
            return std::tie(gameid, boardId, offset, count) <
                   std::tie(o.gameid, o.boardId, o.offset, o.count);
        }
    };

    explicit RowsCache(std::size_t capacity) : capacity_(capacity) {}

    // Appends the kept text to `out`; false when there is none for these stamps.
    bool appendTo(std::string& out, const Key& key, std::uint64_t orderStamp, std::uint64_t namesStamp) const;
    void put(const Key& key, std::uint64_t orderStamp, std::uint64_t namesStamp, std::string text);

  private:
    struct Entry {
        std::uint64_t order = 0, names = 0;
        std::string text;
    };
    std::size_t capacity_;
    mutable std::shared_mutex mutex_;
    std::map<Key, Entry> entries_;
};

}  // namespace rankd
