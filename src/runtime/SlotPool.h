#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rt {

// Slots addressed by index and generation, for things that handles point at after they may be gone
// (timers, tweens). Invariants:
// - a slot's generation changes each time it is released (skipping 0), so a handle kept past its
//   slot's release is stale for good, also after the slot is reused: live() says false, get() null;
// - generation 0 is never handed out: a default handle {0, 0} is never live;
// - freed slots are reused last freed first, new ones appended: indices stay small and iteration by
//   index visits slots in that order, not in order of acquiring;
// - each acquire stamps the slot with a serial one above the previous one, so a pass can skip slots
//   acquired after it began (serialAt(i) > the lastSerial() it read at its start);
// - a released value is destroyed after the slot is free and consistent: its destructor may acquire
//   or release slots. Acquiring may move the slots, so hold an index across a call, not a reference.
template <class T>
class SlotPool {
public:
    struct Ref {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    Ref acquire(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value.emplace(std::move(value));
        s.serial = ++serial_;
        ++live_;
        return {index, s.generation};
    }

    bool live(std::uint32_t index, std::uint32_t generation) const {
        return generation != 0 && index < slots_.size() && slots_[index].generation == generation &&
               slots_[index].value.has_value();
    }
    bool liveAt(std::uint32_t index) const { return index < slots_.size() && slots_[index].value.has_value(); }
    T* get(std::uint32_t index, std::uint32_t generation) {
        return live(index, generation) ? &*slots_[index].value : nullptr;
    }
    T& at(std::uint32_t index) { return *slots_[index].value; }  // a live slot only
    const T& at(std::uint32_t index) const { return *slots_[index].value; }
    std::uint32_t generationAt(std::uint32_t index) const { return slots_[index].generation; }
    std::uint64_t serialAt(std::uint32_t index) const { return slots_[index].serial; }
    std::uint64_t lastSerial() const { return serial_; }

    bool release(std::uint32_t index, std::uint32_t generation) {
        if (!live(index, generation)) return false;
        releaseAt(index);
        return true;
    }
    void releaseAt(std::uint32_t index) {
        if (!liveAt(index)) return;
        Slot& s = slots_[index];
        [[maybe_unused]] std::optional<T> dead = std::move(s.value);
        s.value.reset();
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(index);
        --live_;
    }  // `dead` goes here, with the pool consistent

    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }  // indices below it
    std::size_t size() const { return live_; }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::uint64_t serial = 0;
        std::optional<T> value;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t serial_ = 0;
    std::size_t live_ = 0;
};

}  // namespace rt
