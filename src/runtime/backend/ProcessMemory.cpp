/*
 * Tunes glibc's heap and reads resident memory from Linux's /proc; on other systems the calls
 * compile to nothing or 0.
 */
#include "runtime/backend/ProcessMemory.h"

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <unistd.h>
#endif

namespace rt {

void ProcessMemory::giveBackFreed() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void ProcessMemory::mapLargeBlocksApart() {
#ifdef __GLIBC__
    // Setting this by hand also stops glibc from adjusting the threshold itself.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

std::size_t ProcessMemory::residentAfterTrim() {
    giveBackFreed();
#ifdef __linux__
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    // statm counts pages, not bytes: 5,000 resident pages of 4,096 bytes give 20,480,000.
    return n == 2 ? std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
#else
    return 0;
#endif
}

}  // namespace rt
