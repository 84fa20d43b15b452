#pragma once
#include <cstddef>

namespace rt {

// The process's resident memory, as the system counts it. Freed heap is handed back first, so the
// figure is what the app holds, not what the allocator keeps for later. 0 where it cannot be read.
class ProcessMemory {
public:
    static std::size_t residentAfterTrim();
    static void giveBackFreed();  // freed heap back to the system, where the allocator can
    // Blocks of a megabyte and more (rasters, surfaces) are mapped on their own and unmapped when
    // freed. glibc otherwise raises that threshold each time such a block is freed, and then keeps
    // the freed rasters of a screen left behind inside its heap, where fragments stay resident
    // (measured: 9 MB of a drawn round's peak at 1920 x 1080). Called once at start.
    static void mapLargeBlocksApart();
};

}  // namespace rt
