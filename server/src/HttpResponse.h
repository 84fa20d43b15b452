#pragma once
#include <string>

namespace rankd {

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    bool close = false;  // close the connection after this answer
};

}  // namespace rankd
