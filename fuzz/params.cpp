// The operator's online parameter file (fetched, and kept as the parameter cache), and the
// multi-line values the parameters manager reads from it: per-channel overrides, the network
// lines, the weighted key groups.
#include "FuzzInput.h"
#include "remote/analytics/TavrelClient.h"
#include "remote/manager/RemoteParamsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    std::map<std::string, std::string> values;
    if (!remote::TavrelClient::parse(in, values)) {
        // The bytes as one parameter's value, to reach the line readers directly.
        values.clear();
        for (const char* key : {"adsCpmfogMultiPlatform", "gdtKeys", "spread", "channelOverride", "isShowAd"})
            values[key] = in;
    }
    remote::TavrelClient::I().hold(values);
    remote::RemoteParamsManager::I().configParamsUpdateSuccess();
    return 0;
}
