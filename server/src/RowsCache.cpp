/*
 * Looks up and stores under one reader-writer lock; lookups share it and copy the text out while
 * holding it, so they run side by side and only a put shuts them out.
 */
#include "RowsCache.h"

#include <mutex>

namespace rankd {

bool RowsCache::appendTo(std::string& out, const Key& key, std::uint64_t orderStamp,
                         std::uint64_t namesStamp) const {
    std::shared_lock lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.order != orderStamp || it->second.names != namesStamp)
        return false;
    out += it->second.text;
    return true;
}

void RowsCache::put(const Key& key, std::uint64_t orderStamp, std::uint64_t namesStamp, std::string text) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // A reader that raced with a change may come late with older stamps: stamps only grow.
        if (it->second.order > orderStamp || it->second.names > namesStamp) return;
        it->second = {orderStamp, namesStamp, std::move(text)};
        return;
    }
    // Reached only for a new key, so replacing a window that is already kept never empties the
    // map, even at capacity.
    if (entries_.size() >= capacity_) entries_.clear();
    entries_.emplace(key, Entry{orderStamp, namesStamp, std::move(text)});
}

}  // namespace rankd
