/*
 * Assembles the ranking server from its configuration and routes each HTTP request by path.
 * start() builds the service first, because the request handler keeps a plain pointer to it, then
 * the static file sets, the public HTTP server and, when an operator is configured, the console
 * with a server of its own. Each step that fails undoes the ones before it and leaves the reason
 * in `error`. Protocol posts go to the service, which answers through a callback; file and health
 * requests run on workers. stop() takes the parts down in an order that lets no handler outlive
 * what it points to.
 */
#include "RankServer.h"

#include <algorithm>

#include <sched.h>

#include "AdminConsole.h"
#include "ClientAddress.h"
#include "FormBody.h"
#include "HttpServer.h"
#include "RankService.h"
#include "ServerLog.h"
#include "StaticFiles.h"

namespace rankd {

namespace {
// One thread holding sockets per core this process may run on, at most eight; one on two cores,
// where a second only took turns with the first and the writer (four cores: 4 threads answered
// 8-10 % more lists than 2, in alternating runs).
int eventThreads() {
    // The affinity mask counts only the cores this process may use, not all those of the machine.
    // If the call fails, two are assumed, which gives one thread; 3 cores give 3 threads and 16
    // give 8.
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    return cores <= 2 ? 1 : std::min(cores, 8);
}
}  // namespace

// The log is built from the members because both parameters have been moved from by then.
RankServer::RankServer(RankConfig config, NowFn now) : config_(std::move(config)), now_(std::move(now)) {
    log_ = std::make_unique<ServerLog>(config_.log, now_);
}

RankServer::~RankServer() { stop(); }

bool RankServer::start(std::string& error) {
    try {
        // Opening the store can throw; the exception ends here as a reason for the caller, and
        // service_ stays unset.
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

    // The handler captures this plain pointer, so service_ must outlive http_; the failure paths
    // below and stop() reset them in that order.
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
    std::shared_ptr<const StaticFiles> page;
    if (!config_.webDir.empty()) {
        page = std::make_shared<StaticFiles>(config_.webDir, config_.webMaxBytes, StaticFiles::Kind::Page);
        if (!page->ok()) {
            error = "web_dir: " + page->error();
            service_.reset();
            return false;
        }
    }
    // Runs on the sockets' thread: what may wait (files, the store, hashes) goes to the workers,
    // so a list answered from memory costs no hand-over between threads.
    RankService::Offload offload = [this](std::function<void()> task) { return http_->offload(std::move(task)); };
    // `offload` reads http_ at each call, because the server is constructed from this handler and
    // cannot exist before it.
    auto handler = [service, files, page, offload, proxies = config_.trustedProxies](HttpRequest& req,
                                                                              const HttpServer::Respond& respond) {
        // Tasks take copies of `respond` and of the request's fields, since they may run after
        // this handler has returned. A refused task is answered here with 503, so the client still
        // hears something.
        auto elsewhere = [&](std::function<void()> task) {
            if (!offload(std::move(task))) respond({503, "text/plain", "stopping\n", true});
        };
        if (files && StaticFiles::claims(req.path)) {
            return elsewhere([files, respond, method = req.method, path = req.path] { respond(files->serve(method, path)); });
        }
        if (page && StaticFiles::claimsPage(req.path)) {
            const std::string* accept = req.header("accept-encoding");
            return elsewhere([page, respond, method = req.method, path = req.path, enc = accept ? *accept : std::string()] {
                respond(page->serve(method, path, enc));
            });
        }
        // Another method on this path falls through to the 404 at the end.
        if (req.path == kEndpoint && req.method == "POST") {
            auto content = FormBody::field(req.body, "content");
            if (!content) return respond({400, "text/plain", "missing content field\n"});
            // Protocol errors also travel as HTTP 200, since their code is inside the encrypted
            // text; 500 is left for an answer that could not be encrypted.
            auto done = [respond](std::optional<std::string> answer) {
                if (!answer) return respond({500, "text/plain", "cannot encrypt the answer\n"});
                respond({200, "text/plain", std::move(*answer)});
            };
            service->answer(std::move(*content), ClientAddress::of(req, proxies), done, offload);
            return;
        }
        if (req.path == "/health" && (req.method == "GET" || req.method == "HEAD")) {
            return elsewhere([service, respond] {
                bool ok = service->healthy();
                respond({ok ? 200 : 503, "application/json", ok ? R"({"status":"ok"})" : R"({"status":"unavailable"})"});
            });
        }
        respond({404, "text/plain", "not found\n"});
    };
    http_ = std::make_unique<HttpServer>(limits, config_.threads, handler, true, eventThreads());
    if (!http_->listen(config_.listen, config_.port, error)) {
        http_.reset();
        service_.reset();  // frees the database for another attempt
        return false;
    }
    // The console and /metrics: only with an operator, on their own address.
    if (config_.consoleOn()) {
        console_ = std::make_unique<AdminConsole>(*service_, config_, *log_, now_);
        AdminConsole* console = console_.get();
        ServerLog* log = log_.get();
        // An exception from the console is logged and answered with 503 here, so it does not reach
        // the HTTP server's thread.
        auto adminHandler = [console, log](HttpRequest& req, const HttpServer::Respond& respond) {
            try {
                respond(console->handle(req));
            } catch (const std::exception& e) {
                log->write("console_error", {{"path", req.path}, {"what", e.what()}});
                respond({503, "text/plain", "the store does not answer\n"});
            }
        };
        admin_ = std::make_unique<HttpServer>(limits, 4, adminHandler);
        // A console that cannot bind fails the whole start, and the public server, already bound,
        // is taken down with it.
        if (!admin_->listen(config_.adminListen, config_.adminPort, error)) {
            error = "console: " + error;
            admin_.reset();
            http_.reset();
            service_.reset();
            return false;
        }
        adminPort_ = admin_->port();
        admin_->start();
    }
    // The public server starts last, once nothing that can still fail remains.
    port_ = http_->port();
    http_->start();
    log_->write("started", {{"addr", config_.listen}, {"port", port_}, {"admin_port", adminPort_}});
    return true;
}

// Servers go before the console and the service their handlers point to. Calling it again does no
// harm: the resets find nothing, and "stopped" is logged only while a service exists.
void RankServer::stop() {
    admin_.reset();
    http_.reset();
    console_.reset();
    if (service_) log_->write("stopped");
    service_.reset();
}

}  // namespace rankd
