#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace rankd {

// Values read from the database, kept for the next readers. The writer erases what a commit
// changed before that request is answered. A reader takes generation() before its own database
// read and hands it to put(): when a change was erased in between, the value it read may be the
// old one and is not kept. Past `capacity` entries it starts again empty.
template <typename Key, typename Value>
class ReadCache {
public:
    explicit ReadCache(std::size_t capacity) : capacity_(capacity) {}

    std::uint64_t generation() const {
        std::shared_lock lock(mutex_);
        return generation_;
    }
    std::optional<Value> get(const Key& key) const {
        std::shared_lock lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    void put(const Key& key, Value value, std::uint64_t readAt) {
        std::unique_lock lock(mutex_);
        if (readAt != generation_) return;
        if (map_.size() >= capacity_) map_.clear();
        map_.insert_or_assign(key, std::move(value));
    }
    void erase(const Key& key) {
        std::unique_lock lock(mutex_);
        map_.erase(key);
        ++generation_;
    }
    void clear() {
        std::unique_lock lock(mutex_);
        map_.clear();
        ++generation_;
    }

private:
    std::size_t capacity_;
    mutable std::shared_mutex mutex_;
    std::uint64_t generation_ = 0;
    std::unordered_map<Key, Value> map_;
};

}  // namespace rankd
