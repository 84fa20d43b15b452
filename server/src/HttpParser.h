#pragma once
#include <cstddef>
#include <string_view>

#include "HttpRequest.h"

namespace rankd {

// Reads the head (request line and headers) of one HTTP/1.x request from the front of a buffer.
// Bodies are framed by Content-Length only: neither the app nor any client of this protocol
// sends chunked requests, so Transfer-Encoding is refused rather than half supported.
class HttpParser {
public:
    enum class Result { NeedMore, Done, Bad };
    struct Head {
        Result result = Result::NeedMore;
        std::size_t headBytes = 0;  // bytes of the head, the blank line included (Done)
        int status = 0;             // the HTTP status to refuse with (Bad)
    };

    // Fills `out` (method, path, headers, contentLength, keepAlive, expectContinue) on Done.
    // A head longer than `headLimit` without its end is Bad (431).
    static Head parse(std::string_view buffer, std::size_t headLimit, HttpRequest& out);
};

}  // namespace rankd
