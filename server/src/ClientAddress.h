#pragma once
#include <set>
#include <string>

#include "HttpRequest.h"

namespace rankd {

// The address a request is counted against. Behind a listed proxy it is the client the proxy
// names in X-Forwarded-For: the rightmost entry not itself a listed proxy (entries left of it
// are the client's own say and not trusted). From any other peer the header is ignored.
class ClientAddress {
public:
    static std::string of(const HttpRequest& request, const std::set<std::string>& trustedProxies);
};

}  // namespace rankd
