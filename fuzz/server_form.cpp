// The server's form body: the one field that carries a request.
#include "FormBody.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    auto v = rankd::FormBody::field(in, "content");
    if (v && v->size() > in.size()) kvfuzz::broken();  // decoding never grows the text
    (void)rankd::FormBody::decode(in);
    return 0;
}
