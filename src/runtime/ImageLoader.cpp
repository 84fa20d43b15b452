/*
 * Fetches a picture over HTTP and hands the caller either a decoded bitmap or a reason for
 * failure. A response passes the status check, then the header's size check when a pixel or side
 * cap is set, and only then the full decode.
 */
#include "runtime/ImageLoader.h"

#include "runtime/ImageCodec.h"
#include "runtime/Log.h"

namespace rt {

HttpClient::TransferHandle ImageLoader::loadURL(HttpClient& http, const std::string& url, Loaded done, Fail fail,
                                                long timeoutMs, Limits limits) {
    // Both callbacks live inside the transfer, so they go (unrun) with it when it is dropped.
    auto failure = std::make_shared<Fail>(std::move(fail));
    // Ends every refused response: logs the URL with the reason, then calls the shared callback,
    // which may be empty.
    auto report = [failure, url](const std::string& why) {
        Log::print("ImageLoader: " + url + ": " + why);
        if (*failure) (*failure)(why);
    };
    return http.get(
        url,
        [done = std::move(done), report, limits](const HttpClient::Response& r) {
            if (r.status < 200 || r.status >= 300) return report("HTTP " + std::to_string(r.status));
            if (limits.maxPixels > 0 || limits.maxSide > 0) {
                auto size = ImageCodec::peekSize(r.body);
                if (!size) return report("not a PNG or JPEG image");
                const auto [w, h] = *size;
                // Widened before multiplying, as two int sides can overflow int: 65536 x 65536 is
                // 2^32.
                if ((limits.maxSide > 0 && (w > limits.maxSide || h > limits.maxSide)) ||
                    (limits.maxPixels > 0 && static_cast<long long>(w) * h > limits.maxPixels))
                    return report("picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large");
            }
            auto bmp = ImageCodec::decode(r.body);
            if (!bmp) return report("not a PNG or JPEG image");
            if (done) done(std::move(bmp));
        },
        [failure](const std::string& why) {
            if (*failure) (*failure)(why);  // the client has logged it already
        },
        timeoutMs, limits.maxBytes);
}

}  // namespace rt
