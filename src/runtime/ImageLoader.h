#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/HttpClient.h"

namespace rt {

// Caps on what is accepted from the network (0: no cap). A body over maxBytes ends the transfer;
// a picture whose header names more than maxPixels (or a side over maxSide) is never decoded.
struct ImageLimits {
    std::size_t maxBytes = 0;
    long long maxPixels = 0;
    int maxSide = 0;
};

// PNG or JPEG into a bitmap from an http or https URL, through the frame loop's HTTP client.
// Dropping the handle abandons the load: nothing calls back then. A status other than 2xx or
// bytes that do not decode are failures, each with one line in the log.
class ImageLoader {
public:
    using Loaded = std::function<void(std::shared_ptr<BitmapData>)>;
    using Fail = HttpClient::Fail;

    using Limits = ImageLimits;

    static HttpClient::TransferHandle loadURL(HttpClient& http, const std::string& url, Loaded done, Fail fail,
                                              long timeoutMs = 30000, Limits limits = {});
};

}  // namespace rt
