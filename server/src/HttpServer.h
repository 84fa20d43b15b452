#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace rankd {

class WorkerPool;

// An event-driven HTTP/1.1 server: event threads own the sockets through epoll (each connection
// stays on the thread that accepted it), so a slow or idle client costs a few hundred bytes,
// never a thread. Complete requests go to a worker pool
// (or to the handler on the event thread); a connection parses its next (pipelined) request only
// after its answer went out, so answers keep their order. Each request has a deadline for its head and one for its body, an idle
// keep-alive connection one of its own, and one address may hold only so many connections.
class HttpServer {
public:
    struct Limits {
        std::size_t bodyLimit = 64 * 1024;
        std::size_t headLimit = 16 * 1024;
        int headerMs = 10000;  // from a request's first byte to the end of its head
        int bodyMs = 10000;    // from the end of the head to the end of the body
        int idleMs = 5000;     // a keep-alive connection with no request under way
        int writeMs = 10000;   // a client that does not read its answer
        int perAddress = 64;
        int maxConnections = 10000;
    };
    // Answers the request it was handed to; may be called from any thread, once.
    using Respond = std::function<void(HttpResponse)>;
    // Runs on a worker thread, or with `onEventThread` on the thread that owns the sockets (it
    // must then hand anything that may block to offload()); must call `respond` (now or later,
    // from anywhere).
    using Handler = std::function<void(HttpRequest& request, Respond respond)>;

    // `eventThreads` threads accept and serve connections, each with its own epoll.
    HttpServer(Limits limits, int workers, Handler handler, bool onEventThread = false, int eventThreads = 1);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; port 0 picks a free one. False with a reason when it cannot.
    bool listen(const std::string& address, int port, std::string& error);
    int port() const { return port_; }
    // Serves on a thread of its own until stop().
    void start();
    void stop();
    // Runs `task` on a worker thread; false when the server is stopping.
    bool offload(std::function<void()> task);

    // Connections refused at accept (address or total cap) and closed at a deadline.
    std::uint64_t refused() const { return refused_; }
    std::uint64_t timedOut() const { return timedOut_; }
    std::size_t open() const { return open_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class State { ReadHead, ReadBody, Busy, Write, Linger };
    class Completions;
    struct Loop;
    struct Connection {
        Loop* loop = nullptr;
        std::uint64_t id = 0;
        int fd = -1;
        std::string addr;
        State state = State::ReadHead;
        Clock::time_point deadline;
        bool headStarted = false;
        bool keepAlive = true;
        bool closeAfter = false;
        bool peerClosed = false;
        bool dead = false;
        bool processing = false;  // process() is on the stack for this connection
        bool again = false;       // and was asked to run once more
        std::uint32_t interest = 0;
        std::string in;
        std::string out;
        std::size_t outOff = 0;
        HttpRequest request;
    };
    // One event thread's sockets.
    struct Loop {
        int epollFd = -1;
        bool acceptPaused = false;
        std::uint64_t nextId = 16;
        std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> conns;
        std::vector<std::uint64_t> dead;
        std::shared_ptr<Completions> completions;
        std::thread thread;
    };

    void run(Loop& loop);
    void acceptAll(Loop& loop, Clock::time_point now);
    void onEvent(Connection& c, std::uint32_t events, Clock::time_point now);
    void readFrom(Connection& c, Clock::time_point now);
    void process(Connection& c, Clock::time_point now);
    void processOnce(Connection& c, Clock::time_point now);
    void dispatch(Connection& c);
    void answer(Connection& c, HttpResponse response, Clock::time_point now);
    void refuse(Connection& c, int status, Clock::time_point now);
    void flush(Connection& c, Clock::time_point now);
    void setInterest(Connection& c, std::uint32_t events);
    void close(Connection& c);
    void drainCompletions(Loop& loop, Clock::time_point now);
    void answerLocal(Loop& loop, Clock::time_point now);
    void scan(Loop& loop, Clock::time_point now);
    void sweep(Loop& loop);

    Limits limits_;
    int workerCount_;
    Handler handler_;
    bool onEventThread_;
    std::unique_ptr<WorkerPool> workers_;
    std::vector<std::unique_ptr<Loop>> loops_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    bool started_ = false;
    // Connections per address over all event threads.
    std::mutex addressMutex_;
    std::unordered_map<std::string, int> perAddress_;
    std::atomic<std::uint64_t> refused_{0};
    std::atomic<std::uint64_t> timedOut_{0};
    std::atomic<std::size_t> open_{0};
};

}  // namespace rankd
