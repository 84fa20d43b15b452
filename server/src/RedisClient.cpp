/*
 * Keeps a pool of idle Redis connections and runs each batch of commands on one of them.
 * pipeline() takes a connection, queues the commands, reads one reply for each and gives the
 * connection back; command() is a batch of one. The mutex guards only the idle list, so connecting
 * and waiting for replies happen outside it.
 */
#include "RedisClient.h"

#include <hiredis/hiredis.h>

namespace rankd {

namespace {
constexpr std::size_t kKeepIdle = 32;

// The remainder becomes microseconds: 1500 ms gives 1 s and 500000 us.
timeval toTimeval(int ms) { return {ms / 1000, (ms % 1000) * 1000}; }

// Lengths go along with the pointers, so an argument may hold spaces or zero bytes.
void send(redisContext* c, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lens;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    if (redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK) {
        throw RedisError(c->errstr);
    }
}
}  // namespace

void RedisClient::ReplyFree::operator()(redisReply* r) const { freeReplyObject(r); }
void RedisClient::ContextFree::operator()(redisContext* c) const { redisFree(c); }

RedisClient::RedisClient(const std::string& address, int timeoutMs) : timeoutMs_(timeoutMs) {
    auto colon = address.rfind(':');
    host_ = address.substr(0, colon);
    // Without a colon the whole address is the host and the port is 6379.
    port_ = colon == std::string::npos ? 6379 : std::stoi(address.substr(colon + 1));
}

RedisClient::~RedisClient() = default;

RedisClient::Context RedisClient::take() {
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            Context c = std::move(free_.back());
            free_.pop_back();
            return c;
        }
    }
    Context c(redisConnectWithTimeout(host_.c_str(), port_, toTimeval(timeoutMs_)));
    if (!c) throw RedisError("out of memory");
    if (c->err) throw RedisError(std::string("connect: ") + c->errstr);
    redisSetTimeout(c.get(), toTimeval(timeoutMs_));
    return c;
}

void RedisClient::give(Context c) {
    std::lock_guard lock(mutex_);
    if (free_.size() < kKeepIdle) free_.push_back(std::move(c));
}

RedisClient::Reply RedisClient::command(const std::vector<std::string>& args) {
    auto replies = pipeline({args});
    return std::move(replies.front());
}

std::vector<RedisClient::Reply> RedisClient::pipeline(const std::vector<std::vector<std::string>>& commands) {
    Context c = take();
    for (const auto& args : commands) send(c.get(), args);
    std::vector<Reply> out;
    std::string error;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // A failed read leaves the connection unusable: it is dropped with `c`.
        if (redisGetReply(c.get(), &raw) != REDIS_OK) throw RedisError(c->errstr);
        Reply r(static_cast<redisReply*>(raw));
        // An error reply does not stop the loop: the remaining replies must be read first, or the
        // next user of this connection would receive them as its own. Only the first error is
        // kept.
        if (r->type == REDIS_REPLY_ERROR && error.empty()) error.assign(r->str, r->len);
        out.push_back(std::move(r));
    }
    // Reached only when every reply was read. An exception before this line destroys the
    // connection instead of returning it to the pool.
    give(std::move(c));
    if (!error.empty()) throw RedisError(error);
    return out;
}

}  // namespace rankd
