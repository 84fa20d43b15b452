#include "runtime/ImageLoader.h"

#include "runtime/ImageCodec.h"
#include "runtime/Log.h"

namespace rt {

HttpClient::TransferHandle ImageLoader::loadURL(HttpClient& http, const std::string& url, Loaded done, Fail fail,
                                                long timeoutMs) {
    // Both callbacks live inside the transfer, so they go (unrun) with it when it is dropped.
    auto failure = std::make_shared<Fail>(std::move(fail));
    auto report = [failure, url](const std::string& why) {
        Log::print("ImageLoader: " + url + ": " + why);
        if (*failure) (*failure)(why);
    };
    return http.get(
        url,
        [done = std::move(done), report](const HttpClient::Response& r) {
            if (r.status < 200 || r.status >= 300) return report("HTTP " + std::to_string(r.status));
            auto bmp = ImageCodec::decode(r.body);
            if (!bmp) return report("not a PNG or JPEG image");
            if (done) done(std::move(bmp));
        },
        [failure](const std::string& why) {
            if (*failure) (*failure)(why);  // the client has logged it already
        },
        timeoutMs);
}

}  // namespace rt
