// The small files and answers the app reads besides the main save: the leaderboard module's save
// (its login key), a house-ad index from the operator's server, and the cross-promotion's save.
#include "FuzzInput.h"
#include "rank/manager/RankManager.h"
#include "remote/ads/AdNetworkClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    (void)rank::RankManager::readSave(in);
    for (const char* slot : {"interstitial", "banner"}) {
        std::string image, link, why;
        if (remote::AdNetworkClient::readIndex(in, slot, image, link, why)) {
            // A link kept is always a web link; the picture always a plain path.
            if (!link.empty() && link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0) kvfuzz::broken();
            if (image.empty() || image[0] == '/' || image.find("..") != std::string::npos) kvfuzz::broken();
        }
    }
    return 0;
}
