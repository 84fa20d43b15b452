// Every request type's JSON on the server, answered from a real store in a temporary folder.
#include <filesystem>
#include <memory>

#include "FuzzInput.h"
#include "NowFn.h"
#include "RankConfig.h"
#include "RankService.h"
#include "ServerLog.h"

namespace {
std::unique_ptr<rankd::ServerLog> serverLog;
std::unique_ptr<rankd::RankService> service;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto dir = std::filesystem::temp_directory_path() / "kv_fuzz_rankd";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    rankd::RankConfig c;
    c.db = (dir / "rank.db").string();
    c.log = "none";
    c.argonOps = 1;
    c.argonMem = 8192;  // the least the hash takes: the fuzzer tests answers, not hashing
    c.rateAddrPerSec = c.rateKeyPerSec = c.rateAuthPerSec = 0;
    c.lockAccountFailures = c.lockAddressFailures = 1000000;
    c.hashThreads = 1;
    serverLog = std::make_unique<rankd::ServerLog>(c.log, rankd::systemNowMs);
    service = std::make_unique<rankd::RankService>(c, rankd::systemNowMs, *serverLog);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        (void)service->answerContent(in, "127.0.0.1");  // the encrypted form, mostly refused
        return 0;
    }
    auto answer = service->handle(j, "127.0.0.1");
    if (!answer.is_object()) kvfuzz::broken();  // every request gets an answer object
    return 0;
}
