#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {

// Asynchronous HTTP over libcurl's multi interface, polled from the frame loop.
class HttpClient {
public:
    struct Response {
        long status = 0;
        std::string body;
        std::map<std::string, std::string> headers;
    };
    class Transfer;  // dropping the handle aborts the transfer: it never calls back then
    using TransferHandle = std::shared_ptr<Transfer>;
    using Done = std::function<void(const Response&)>;           // any HTTP status, 404 included
    using Fail = std::function<void(const std::string& error)>;  // refused, unreachable, time-out

    HttpClient();
    ~HttpClient();
    // maxBytes > 0: a body longer than that ends the transfer as a failure ("larger than N bytes").
    TransferHandle get(const std::string& url, Done done, Fail fail, long timeoutMs = 30000, std::size_t maxBytes = 0);
    TransferHandle postForm(const std::string& url, const std::map<std::string, std::string>& fields, Done done,
                            Fail fail, long timeoutMs = 30000);
    void abort(const TransferHandle& t);
    bool busy() const;  // a transfer is in flight (the headless clock then runs no faster than real time)
    void poll();
    // Blocks up to maxMs until a transfer has news (or at once when none is in flight): the headless
    // loop uses it so a loopback answer arrives in the frames it would on a device.
    void wait(int maxMs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
