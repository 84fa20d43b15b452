// A leaderboard answer as the client reads it: a line of Base64 of DES of JSON, then the records.
#include "FuzzInput.h"
#include "rank/protocol/RankCodec.h"
#include "rank/records/SLoad.h"
#include "rank/records/SRanks.h"
#include "rank/records/SRegister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    auto fill = [](const nlohmann::json& answer) {
        rank::SRanks ranks;
        ranks.fill(answer);
        rank::SLoad load;
        load.fill(answer);
        rank::SRegister reg;
        reg.fill(answer);
    };
    if (auto answer = rank::RankCodec::decode(in, "20397146")) fill(*answer);
    // The bytes as the JSON inside the wrapping, to reach the records directly.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) fill(j);
    return 0;
}
