// The main save record: Base64 of JSON, read at every start from a file anyone can edit.
#include "FuzzInput.h"
#include "runtime/Base64.h"
#include "shell/vo/SaveRecordVO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    // As stored, and the bytes taken as the JSON inside (reaching the member checks directly).
    for (const std::string& s : {in, rt::Base64::encode(in)}) {
        std::string why;
        auto r = shell::SaveRecordVO::decode(s, &why);
        if (!r) continue;
        // Whatever is accepted is written back and read again the same.
        auto again = shell::SaveRecordVO::decode(r->encode());
        if (!again || again->gameData != r->gameData || again->version != r->version) kvfuzz::broken();
        if (r->clickData && r->clickData->size() > shell::SaveRecordVO::CLICKS_KEPT) kvfuzz::broken();
    }
    return 0;
}
