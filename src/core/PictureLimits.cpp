/*
 * Builds the limits for picture downloads from environment settings, with fixed defaults behind
 * them. The environment is read again on each call.
 */
#include "core/PictureLimits.h"

#include <cstdlib>
#include <string>

namespace core {

namespace {
long long setting(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    // The whole text must be a positive decimal number: "4194304" is taken, while "4MB", "0" and
    // "-1" give the fallback.
    return end && *end == '\0' && n > 0 ? n : fallback;
}
}  // namespace

rt::ImageLoader::Limits PictureLimits::current() {
    rt::ImageLoader::Limits l;
    l.maxBytes = static_cast<std::size_t>(setting("KV_PICTURE_MAX_BYTES", static_cast<long long>(DEFAULT_MAX_BYTES)));
    l.maxPixels = setting("KV_PICTURE_MAX_PIXELS", DEFAULT_MAX_PIXELS);
    // The side length has no setting; it stays at the default even when the pixel cap is raised.
    l.maxSide = DEFAULT_MAX_SIDE;
    return l;
}

}  // namespace core
