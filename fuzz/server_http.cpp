// The server's HTTP request head parser, fed whatever a socket sends.
#include "FuzzInput.h"
#include "HttpParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    rankd::HttpRequest req;
    auto head = rankd::HttpParser::parse(in, 16 * 1024, req);
    if (head.result == rankd::HttpParser::Result::Done && head.headBytes > in.size()) kvfuzz::broken();
    return 0;
}
