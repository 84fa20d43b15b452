#include "RankServer.h"

#include <cstdlib>
#include <memory>

#include <sys/socket.h>

#include <httplib.h>

#include "FormBody.h"
#include "RankService.h"
#include "ServerLog.h"

namespace rankd {

RankServer::RankServer(RankConfig config, NowFn now) : config_(std::move(config)), now_(std::move(now)) {
    log_ = std::make_unique<ServerLog>(config_.log, now_);
}

RankServer::~RankServer() { stop(); }

bool RankServer::start(std::string& error) {
    try {
        service_ = std::make_unique<RankService>(config_, now_, *log_);
    } catch (const std::exception& e) {
        error = std::string("database: ") + e.what();
        return false;
    }
    http_ = std::make_unique<httplib::Server>();
    auto& http = *http_;
    std::size_t threads = static_cast<std::size_t>(config_.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(config_.bodyLimit);
    http.set_keep_alive_max_count(10000);
    // Headers and body go out in separate writes; without this Nagle holds the second one for
    // the peer's delayed ACK (40 ms per answer).
    http.set_tcp_nodelay(true);
    http.set_read_timeout(10);

    RankService* service = service_.get();
    const std::size_t limit = config_.bodyLimit;
    http.Post(kEndpoint, [service, limit](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& read) {
        std::string body;
        bool tooBig = false;
        bool whole = read([&](const char* data, std::size_t size) {
            tooBig = body.size() + size > limit;
            if (!tooBig) body.append(data, size);
            return !tooBig;
        });
        if (tooBig || (!whole && std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > limit)) {
            res.status = 413;
            return;
        }
        auto content = FormBody::field(body, "content");
        if (!content) {
            res.status = 400;
            res.set_content("missing content field\n", "text/plain");
            return;
        }
        auto answer = service->answerContent(std::move(*content), req.remote_addr);
        if (!answer) {
            res.status = 500;
            res.set_content("cannot encrypt the answer\n", "text/plain");
            return;
        }
        res.set_content(std::move(*answer), "text/plain");
    });
    http.Get("/health", [service](const httplib::Request&, httplib::Response& res) {
        bool ok = service->healthy();
        res.status = ok ? 200 : 503;
        res.set_content(ok ? R"({"status":"ok"})" : R"({"status":"unavailable"})", "application/json");
    });
    http.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        log_->write("http_exception");
        res.status = 500;
        res.set_content("internal error\n", "text/plain");
    });

    // The library listens with a backlog of 5, which drops connections when many clients
    // connect at once; listen() again on the same socket raises it.
    auto listenFd = std::make_shared<int>(-1);
    http.set_socket_options([listenFd](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listenFd = sock;
    });
    port_ = config_.port == 0 ? http.bind_to_any_port(config_.listen) : config_.port;
    if (config_.port != 0 && !http.bind_to_port(config_.listen, config_.port)) port_ = -1;
    if (port_ <= 0) {
        error = "cannot listen on " + config_.listen + ":" + std::to_string(config_.port);
        http_.reset();
        service_.reset();  // frees the database for another attempt
        return false;
    }
    if (*listenFd >= 0) ::listen(*listenFd, SOMAXCONN);
    thread_ = std::thread([&http] { http.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so do not hand out a server before that.
    while (!http.is_running()) std::this_thread::yield();
    log_->write("started", {{"addr", config_.listen}, {"port", port_}});
    return true;
}

void RankServer::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    if (service_) log_->write("stopped");
    service_.reset();
}

}  // namespace rankd
