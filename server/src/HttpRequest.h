#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rankd {

// One parsed HTTP/1.x request. Header names are kept in lower case.
struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddr;
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectContinue = false;

    const std::string* header(const std::string& lowerName) const {
        for (const auto& [k, v] : headers) {
            if (k == lowerName) return &v;
        }
        return nullptr;
    }
};

}  // namespace rankd
