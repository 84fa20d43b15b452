#pragma once
#include <memory>
#include <string>

#include "NowFn.h"
#include "RankConfig.h"

namespace rankd {

class HttpServer;
class RankService;
class ServerLog;

// kelvanto-rankd's HTTP side: the protocol endpoint, /health, the body limit, on the
// event-driven HttpServer. start() binds and serves on threads of its own; the destructor stops.
class RankServer {
public:
    static constexpr const char* kEndpoint = "/api/Test.php";

    explicit RankServer(RankConfig config, NowFn now = systemNowMs);
    ~RankServer();
    RankServer(const RankServer&) = delete;
    RankServer& operator=(const RankServer&) = delete;

    // Opens the database and binds; false with a reason when either fails.
    bool start(std::string& error);
    void stop();
    int port() const { return port_; }
    const std::string& address() const { return config_.listen; }
    RankService& service() { return *service_; }
    HttpServer& http() { return *http_; }

private:
    RankConfig config_;
    NowFn now_;
    std::unique_ptr<ServerLog> log_;
    std::unique_ptr<RankService> service_;
    std::unique_ptr<HttpServer> http_;
    int port_ = 0;
};

}  // namespace rankd
