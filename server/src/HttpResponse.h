#pragma once
#include <string>
#include <utility>
#include <vector>

namespace rankd {

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int s, std::string type, std::string text, bool closeAfter = false)
        : status(s), contentType(std::move(type)), body(std::move(text)), close(closeAfter) {}

    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    bool close = false;  // close the connection after this answer
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines
};

}  // namespace rankd
