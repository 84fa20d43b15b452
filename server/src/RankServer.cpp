#include "RankServer.h"

#include "FormBody.h"
#include "HttpServer.h"
#include "RankService.h"
#include "ServerLog.h"
#include "StaticFiles.h"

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
    HttpServer::Limits limits;
    limits.bodyLimit = config_.bodyLimit;
    limits.headerMs = config_.headerTimeoutMs;
    limits.bodyMs = config_.bodyTimeoutMs;
    limits.idleMs = config_.idleTimeoutMs;
    limits.writeMs = config_.writeTimeoutMs;
    limits.perAddress = config_.connsPerAddress;
    limits.maxConnections = config_.maxConnections;

    RankService* service = service_.get();
    std::shared_ptr<const StaticFiles> files;
    if (!config_.staticDir.empty()) {
        files = std::make_shared<StaticFiles>(config_.staticDir, config_.staticMaxBytes);
        if (!files->ok()) {
            error = "static_dir: " + files->error();
            service_.reset();
            return false;
        }
    }
    auto handler = [service, files](HttpRequest& req, const HttpServer::Respond& respond) {
        if (files && StaticFiles::claims(req.path)) return respond(files->serve(req.method, req.path));
        if (req.path == kEndpoint && req.method == "POST") {
            auto content = FormBody::field(req.body, "content");
            if (!content) return respond({400, "text/plain", "missing content field\n"});
            service->answer(std::move(*content), req.remoteAddr, [respond](std::optional<std::string> answer) {
                if (!answer) return respond({500, "text/plain", "cannot encrypt the answer\n"});
                respond({200, "text/plain", std::move(*answer)});
            });
            return;
        }
        if (req.path == "/health" && (req.method == "GET" || req.method == "HEAD")) {
            bool ok = service->healthy();
            return respond({ok ? 200 : 503, "application/json", ok ? R"({"status":"ok"})" : R"({"status":"unavailable"})"});
        }
        respond({404, "text/plain", "not found\n"});
    };
    http_ = std::make_unique<HttpServer>(limits, config_.threads, handler);
    if (!http_->listen(config_.listen, config_.port, error)) {
        http_.reset();
        service_.reset();  // frees the database for another attempt
        return false;
    }
    port_ = http_->port();
    http_->start();
    log_->write("started", {{"addr", config_.listen}, {"port", port_}});
    return true;
}

void RankServer::stop() {
    http_.reset();
    if (service_) log_->write("stopped");
    service_.reset();
}

}  // namespace rankd
