// The promotion list, one `id||name||img||url` line a promotion, from the online parameters.
#include "FuzzInput.h"
#include "spread/vo/SpreadVO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    std::size_t from = 0;
    for (;;) {
        auto at = in.find('\n', from);
        spread::SpreadVO vo;
        (void)spread::SpreadVO::parse(in.substr(from, at == std::string::npos ? std::string::npos : at - from), vo);
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return 0;
}
