#pragma once
#include <string>
#include <utility>
#include <vector>

namespace rankd {

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    bool close = false;  // close the connection after this answer
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines
};

}  // namespace rankd
