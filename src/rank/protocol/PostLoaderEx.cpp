#include "rank/protocol/PostLoaderEx.h"

#include <cstdlib>

#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/RankCodec.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/records/RecordFields.h"
#include "rank/timer/BaseTimer.h"
#include "rank/timer/BaseTimerEvent.h"
#include "rank/timer/TimerManager.h"
#include "runtime/Log.h"

#ifndef KV_RANK_KEY
#define KV_RANK_KEY "20397146"
#endif

namespace rank {

namespace {
// Never destroyed at exit; reset() drops it explicitly.
std::unique_ptr<PostLoaderEx>& slot() {
    static auto* inst = new std::unique_ptr<PostLoaderEx>();
    return *inst;
}

// Our own time-out decides; the transfer's limit only keeps an abandoned socket from living forever.
long transferLimitMs(int timeOut) { return 2L * timeOut + 1000; }
}  // namespace

PostLoaderEx& PostLoaderEx::instance() {
    auto& inst = slot();
    if (!inst) inst.reset(new PostLoaderEx());
    return *inst;
}

void PostLoaderEx::reset() { slot().reset(); }

std::string PostLoaderEx::defaultKey() {
    const char* env = std::getenv("KV_RANK_KEY");
    return env && *env ? env : KV_RANK_KEY;
}

PostLoaderEx::PostLoaderEx() : key_(defaultKey()) {}

PostLoaderEx::~PostLoaderEx() {
    alive_.reset();
    for (auto& [id, p] : pending_) releaseTimer(p);  // transfers are dropped with the map
}

void PostLoaderEx::request(const std::string& url, nlohmann::json param, CallBack callBack, std::any dataEx,
                           int timeOut, TimeOutFtn timeOutFtn, ErrorFtn errorFtn) {
    // Keeps the time-out ticks on the live clock, so a request whose runtime went still times out.
    TimerManager::instance();
    if (isLoading_) {
        queue_.push_back({url, std::move(param), std::move(callBack), std::move(dataEx), timeOut,
                          std::move(timeOutFtn), std::move(errorFtn)});
        return;
    }
    const int id = ++requestId_;
    isLoading_ = true;

    auto timer = ObjectPool::instance().getObject<BaseTimer>(timeOut, 1);
    timer->setDelay(timeOut);
    timer->setRepeatCount(1);
    std::weak_ptr<char> alive = alive_;
    const auto listener = timer->addEventListener(BaseTimerEvent::TIMER_EVENT_COMPLETE, [this, alive, id](rt::Event&) {
        if (!alive.expired()) onTimeOut(id);
    });
    timer->res();
    timer->start(true);

    Pending& p = pending_[id];
    p.callBack = std::move(callBack);
    p.dataEx = std::move(dataEx);
    p.timer = std::move(timer);
    p.timerListener = listener;
    p.errorFtn = std::move(errorFtn);
    p.timeOutFtn = std::move(timeOutFtn);

    nowType_ = param.is_object() && param.contains("type") ? RecordFields::toInt(param["type"]) : 0;
    if (!param.is_object()) param = nlohmann::json::object();
    param["requestTime"] = RankPlatform::epochMs();

    auto content = RankCodec::encode(param, key_);
    if (!content) {
        rt::Log::print("rank: request " + std::to_string(nowType_) + " could not be encrypted");
        fail(id, SError(-1, nowType_, "encryption failed"));
        return;
    }
    auto* http = RankPlatform::I().http();
    if (!http || url.empty()) {
        rt::Log::print("rank: request " + std::to_string(nowType_) + " has no server to go to");
        fail(id, SError(-1, nowType_, url.empty() ? "no server URL" : "no HTTP client"));
        return;
    }
    auto transfer = http->postForm(
        url, {{"content", *content}},
        [this, alive, id](const rt::HttpClient::Response& res) {
            if (!alive.expired()) onDone(id, res);
        },
        [this, alive, id](const std::string& error) {
            if (!alive.expired()) onFail(id, error);
        },
        transferLimitMs(timeOut));
    // The transfer may have ended already (a failure reported at once); then id is gone.
    if (auto it = pending_.find(id); it != pending_.end()) it->second.transfer = std::move(transfer);
}

bool PostLoaderEx::take(int id, Pending& out) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return false;
    out = std::move(it->second);
    pending_.erase(it);
    releaseTimer(out);
    return true;
}

void PostLoaderEx::releaseTimer(Pending& p) {
    if (!p.timer) return;
    p.timer->removeEventListener(p.timerListener);
    p.timer->stop(true);
    p.timer->dispose();
    ObjectPool::instance().disposeObject(std::move(p.timer));
    p.timer.reset();
}

void PostLoaderEx::onDone(int id, const rt::HttpClient::Response& res) {
    if (!pending_.count(id)) return;  // timed out earlier: the late answer is ignored
    if (res.status < 200 || res.status > 299) {
        rt::Log::print("rank: request " + std::to_string(nowType_) + " got HTTP " + std::to_string(res.status));
        fail(id, SError(-1, nowType_, "HTTP " + std::to_string(res.status)));
        return;
    }
    if (res.body.empty()) {
        fail(id, SError(-1, nowType_, nullptr));
        return;
    }
    auto value = RankCodec::decode(res.body, key_);
    if (!value || !(value->is_object() || value->is_string())) {
        fail(id, SError(-2, nowType_, res.body));
        return;
    }
    if (value->is_string()) {
        fail(id, SError(-2, nowType_, *value));
        return;
    }
    Pending p;
    take(id, p);
    // Idle before the result callback: a request made there goes out at once.
    isLoading_ = false;
    std::weak_ptr<char> alive = alive_;
    if (p.callBack) p.callBack(*value, p.dataEx);
    if (!alive.expired()) next();
}

void PostLoaderEx::onFail(int id, const std::string& error) {
    if (!pending_.count(id)) return;
    rt::Log::print("rank: request " + std::to_string(nowType_) + " failed: " + error);
    fail(id, SError(-1, nowType_, error));
}

void PostLoaderEx::fail(int id, SError e) {
    Pending p;
    if (!take(id, p)) return;
    e.dataEx = p.dataEx;
    std::weak_ptr<char> alive = alive_;
    // Still busy during the error callback: a request made there waits behind the queued ones.
    if (p.errorFtn) p.errorFtn(e);
    if (alive.expired()) return;
    isLoading_ = false;
    next();
}

void PostLoaderEx::onTimeOut(int id) {
    Pending p;
    if (!take(id, p)) return;
    p.transfer.reset();  // abandoned: it never calls back
    std::weak_ptr<char> alive = alive_;
    if (p.timeOutFtn) p.timeOutFtn(p.dataEx);
    if (alive.expired()) return;
    isLoading_ = false;
    next();
}

// The oldest waiting request goes out. When a result callback has meanwhile sent one of its own, the
// waiting ones stay where they are, so they still go out in the order they were made.
void PostLoaderEx::next() {
    if (isLoading_ || queue_.empty()) return;
    Waiting w = std::move(queue_.front());
    queue_.pop_front();
    request(w.url, std::move(w.param), std::move(w.callBack), std::move(w.dataEx), w.timeOut,
            std::move(w.timeOutFtn), std::move(w.errorFtn));
}

}  // namespace rank
