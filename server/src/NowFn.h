#pragma once
#include <cstdint>
#include <functional>

namespace rankd {

// Milliseconds since the Unix epoch. Injected everywhere time matters (lockouts, rate limits,
// timestamps) so tests drive time by hand instead of sleeping.
using NowFn = std::function<std::int64_t()>;

std::int64_t systemNowMs();

}  // namespace rankd
