#pragma once
#include <cstddef>

namespace rt {

// The process's resident memory, as the system counts it. Freed heap is handed back first, so the
// figure is what the app holds, not what the allocator keeps for later. 0 where it cannot be read.
class ProcessMemory {
public:
    static std::size_t residentAfterTrim();
    static void giveBackFreed();  // freed heap back to the system, where the allocator can
};

}  // namespace rt
