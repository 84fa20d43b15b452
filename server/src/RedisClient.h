#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace rankd {

class RedisError : public std::runtime_error {
public:
    explicit RedisError(const std::string& what) : std::runtime_error(what) {}
};

// Blocking hiredis connections to one Redis, shared by the request threads. A connection that
// failed is dropped and the next call opens a new one, so a restarted Redis is picked up.
class RedisClient {
public:
    struct ReplyFree {
        void operator()(redisReply* r) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyFree>;

    // `address` is HOST:PORT; `timeoutMs` bounds connecting and every reply.
    RedisClient(const std::string& address, int timeoutMs);
    ~RedisClient();

    // One command; throws RedisError when Redis cannot be reached or answers with an error.
    Reply command(const std::vector<std::string>& args);
    // Several commands sent at once; the replies in order (an error reply throws).
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string>>& commands);

private:
    struct ContextFree {
        void operator()(redisContext* c) const;
    };
    using Context = std::unique_ptr<redisContext, ContextFree>;
    Context take();
    void give(Context c);

    std::string host_;
    int port_ = 0;
    int timeoutMs_;
    std::mutex mutex_;
    std::vector<Context> free_;
};

}  // namespace rankd
