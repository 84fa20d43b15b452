/*
 * Fills the ad settings from configuration, cutting trailing slashes because AdNetworkClient adds
 * its own.
 */
#include "remote/ads/AdSettings.h"

#include "core/KelvantoConf.h"

namespace remote {

AdSettings AdSettings::current() {
    AdSettings s;
    s.server = core::KelvantoConf::I().adsUrl();
    while (!s.server.empty() && s.server.back() == '/') s.server.pop_back();
    return s;
}

}  // namespace remote
