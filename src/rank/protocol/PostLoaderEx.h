#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "rank/records/SError.h"
#include "runtime/EventDispatcher.h"
#include "runtime/HttpClient.h"

namespace rank {

class BaseTimer;

// The one channel to the leaderboard server. Strictly serial: one request in flight, later ones
// wait in a FIFO queue. Each request posts one form field `content` holding Base64 of the DES-
// encrypted JSON, gets its own time-out, and ends in exactly one of: result, error, time-out.
class PostLoaderEx {
public:
    using CallBack = std::function<void(const nlohmann::json& answer, const std::any& dataEx)>;
    using ErrorFtn = std::function<void(const SError& error)>;
    using TimeOutFtn = std::function<void(const std::any& dataEx)>;
    static constexpr int DEFAULT_TIMEOUT = 5000;

    static PostLoaderEx& instance();
    // Drops the instance: waiting requests are forgotten and the transfer in flight is abandoned
    // without calling back.
    static void reset();
    // The protocol key setting: KV_RANK_KEY from the environment, else the build's default.
    static std::string defaultKey();

    ~PostLoaderEx();
    PostLoaderEx(const PostLoaderEx&) = delete;
    PostLoaderEx& operator=(const PostLoaderEx&) = delete;

    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& key() const { return key_; }

    // Sends param (its `type` member is the request's type code) or queues it while one is in
    // flight. An empty dataEx means the caller gave no datum.
    void request(const std::string& url, nlohmann::json param, CallBack callBack, std::any dataEx = {},
                 int timeOut = DEFAULT_TIMEOUT, TimeOutFtn timeOutFtn = {}, ErrorFtn errorFtn = {});

    bool isLoading() const { return isLoading_; }
    int nowType() const { return nowType_; }
    int requestId() const { return requestId_; }
    std::size_t waiting() const { return queue_.size(); }

private:
    struct Waiting {
        std::string url;
        nlohmann::json param;
        CallBack callBack;
        std::any dataEx;
        int timeOut = DEFAULT_TIMEOUT;
        TimeOutFtn timeOutFtn;
        ErrorFtn errorFtn;
    };
    struct Pending {
        CallBack callBack;
        std::any dataEx;
        std::shared_ptr<BaseTimer> timer;
        rt::ListenerId timerListener = 0;
        ErrorFtn errorFtn;
        TimeOutFtn timeOutFtn;
        rt::HttpClient::TransferHandle transfer;
    };

    PostLoaderEx();  // only instance() makes one
    void onDone(int id, const rt::HttpClient::Response& res);
    void onFail(int id, const std::string& error);
    void onTimeOut(int id);
    bool take(int id, Pending& out);
    void releaseTimer(Pending& p);
    void fail(int id, SError e);
    void next();

    std::string key_;
    bool isLoading_ = false;
    int nowType_ = -1;
    int requestId_ = 0;
    std::map<int, Pending> pending_;
    std::deque<Waiting> queue_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // lets callbacks notice a reset
};

}  // namespace rank
