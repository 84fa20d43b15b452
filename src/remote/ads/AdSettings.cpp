/*
 * Reads the ad server's address from the environment, cutting slashes at the end because request
 * paths add their own.
 */
#include "remote/ads/AdSettings.h"

#include <cstdlib>

namespace remote {

AdSettings AdSettings::current() {
    AdSettings s;
    if (const char* v = std::getenv("KV_ADS_URL"); v && *v) s.server = v;
    while (!s.server.empty() && s.server.back() == '/') s.server.pop_back();
    return s;
}

}  // namespace remote
