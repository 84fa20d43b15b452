#pragma once
// A loopback stand-in for the leaderboard server: records every request it could decrypt and
// answers with what the test scripted (an encrypted answer, raw text, an HTTP status, or nothing).
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Cipher.h"

namespace ranktest {

struct Reply {
    int status = 200;
    std::string body;
    bool hold = false;  // never answer (until release())

    static Reply answer(const nlohmann::json& a, const std::string& key = "20397146") {
        return {200, *rt::Cipher::encrypt(rt::Cipher::Algo::DES, a.dump(), key), false};
    }
    static Reply raw(std::string body, int status = 200) { return {status, std::move(body), false}; }
    static Reply never() { return {200, "", true}; }
};

class RankTestServer {
public:
    explicit RankTestServer(std::string key = "20397146") : key_(std::move(key)) {
        server_.Post("/api/Test.php", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        server_.set_keep_alive_max_count(1);  // one request per connection: stop() never waits on an idle one
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Connections queue on the bound socket already; stop() only works once the loop runs.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~RankTestServer() { stop(); }

    void stop() {
        release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/Test.php"; }

    // Replies used in order; when they run out every request gets the default (state 0 echoing type).
    void script(std::vector<Reply> replies) {
        std::lock_guard<std::mutex> l(m_);
        replies_.assign(replies.begin(), replies.end());
    }
    void release() {
        std::lock_guard<std::mutex> l(m_);
        released_ = true;
        cv_.notify_all();
    }
    std::vector<nlohmann::json> received() const {
        std::lock_guard<std::mutex> l(m_);
        return received_;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> l(m_);
        return received_.size();
    }
    int maxInFlight() const {
        std::lock_guard<std::mutex> l(m_);
        return maxInFlight_;
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        Reply r;
        {
            std::unique_lock<std::mutex> l(m_);
            ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_, inFlight_);
            nlohmann::json param = nullptr;
            if (req.has_param("content"))
                if (auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, req.get_param_value("content"), key_))
                    param = nlohmann::json::parse(*plain, nullptr, false);
            received_.push_back(param);
            if (!replies_.empty()) {
                r = replies_.front();
                replies_.pop_front();
            } else {
                const int type = param.is_object() && param.contains("type") ? param["type"].get<int>() : 0;
                r = Reply::answer({{"state", 0}, {"type", type}}, key_);
            }
            if (r.hold) cv_.wait(l, [this] { return released_; });
            --inFlight_;
        }
        res.status = r.status;
        res.set_content(r.body, "text/plain");
    }

    std::string key_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
    std::deque<Reply> replies_;
    std::vector<nlohmann::json> received_;
    int inFlight_ = 0, maxInFlight_ = 0;
};

}  // namespace ranktest
