/*
 * Walks the X-Forwarded-For entries from right to left and returns the first that is no listed
 * proxy, falling back to the peer's own address.
 */
#include "ClientAddress.h"

#include <vector>

#include <arpa/inet.h>

namespace rankd {

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool isAddress(const std::string& s) {
    unsigned char buf[16];
    return inet_pton(AF_INET, s.c_str(), buf) == 1 || inet_pton(AF_INET6, s.c_str(), buf) == 1;
}

}  // namespace

std::string ClientAddress::of(const HttpRequest& request, const std::set<std::string>& trustedProxies) {
    if (trustedProxies.count(request.remoteAddr) == 0) return request.remoteAddr;
    // Every X-Forwarded-For line, in order, as one list.
    std::vector<std::string> hops;
    // The name test relies on HttpParser having put header names in lower case.
    for (const auto& [name, value] : request.headers) {
        if (name != "x-forwarded-for") continue;
        std::size_t start = 0;
        // The <= lets a trailing comma yield an empty last entry, which isAddress() turns down:
        // "x," gives "x" and "".
        while (start <= value.size()) {
            auto comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            hops.push_back(trim(value.substr(start, comma - start)));
            start = comma + 1;
        }
    }
    // With p1 and p2 listed and p1 as the peer, "x, y, p2" skips p2 and returns y, provided y
    // parses as an address.
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        if (trustedProxies.count(*it)) continue;
        // A malformed entry ends the trust: the request counts against the proxy itself.
        return isAddress(*it) ? *it : request.remoteAddr;
    }
    return request.remoteAddr;
}

}  // namespace rankd
