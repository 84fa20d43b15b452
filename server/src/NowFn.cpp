/*
 * Reads the system clock, whose value can jump when it is set.
 */
#include "NowFn.h"

#include <chrono>

namespace rankd {

std::int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rankd
