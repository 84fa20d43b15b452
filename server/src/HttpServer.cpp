/*
 * Serves HTTP/1.1 over non-blocking sockets, with one epoll loop per event thread. A connection
 * goes through ReadHead, ReadBody, Busy and Write, then back to ReadHead, or to Linger when its
 * answer closes it. Bytes travel from run() through onEvent(), readFrom() and process() to
 * dispatch(); the handler's answer comes back through Completions, by connection id, to answer()
 * and flush(). A connection is touched only by its loop's thread, while the counts per address are
 * shared under addressMutex_. listen() has to succeed before start(), because it creates the epoll
 * descriptors the threads wait on.
 */
#include "HttpServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <pthread.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "HttpParser.h"
#include "WorkerPool.h"

namespace rankd {

namespace {

// These share the epoll data field with connection ids, which count up from 16 (Loop::nextId), so
// the two can't be mistaken for a connection.
constexpr std::uint64_t kListenId = 1;
constexpr std::uint64_t kWakeId = 2;
constexpr auto kScanEvery = std::chrono::milliseconds(50);
// After an answer that closes, the rest of what the client sent is read and dropped for this
// long, so the close does not reset the connection before the client read the answer.
constexpr auto kLinger = std::chrono::seconds(2);

// A code without a case still gives a well-formed status line, with "Status" as its phrase.
const char* reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 303: return "See Other";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 417: return "Expectation Failed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Status";
    }
}

std::string addressText(const sockaddr_storage& ss) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, buf, sizeof buf);
        return buf;
    }
    if (ss.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr, buf, sizeof buf);
        std::string s = buf;
        // An IPv4 client on an IPv6 socket shows up as ::ffff:a.b.c.d. Cutting the 7-character
        // prefix gives a.b.c.d, the same key in perAddress_ as over an IPv4 socket.
        if (s.starts_with("::ffff:") && s.find('.') != std::string::npos) s = s.substr(7);
        return s;
    }
    return "unknown";
}

}  // namespace

// Answers handed back by workers; outlives the server while any Respond still holds it. An
// answer given on the event thread itself waits in a list of its own, with no wake-up.
class HttpServer::Completions {
public:
    Completions() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Completions() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    void setEventThread(std::thread::id id) { eventThread_ = id; }
    void post(std::uint64_t id, HttpResponse response) {
        // local_ is touched by the event thread alone, so this path needs no lock.
        if (std::this_thread::get_id() == eventThread_) {
            local_.emplace_back(id, std::move(response));
            return;
        }
        bool first;
        {
            std::lock_guard lock(mutex_);
            first = done_.empty();
            done_.emplace_back(id, std::move(response));
        }
        // One wake-up per batch: the event thread takes everything waiting at once.
        if (first) wake();
    }
    // On the event thread: the answers it gave itself.
    std::vector<std::pair<std::uint64_t, HttpResponse>> takeLocal() { return std::exchange(local_, {}); }
    // stop() uses this too, to get a loop out of epoll_wait without waiting for its timeout.
    void wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(fd_, &one, sizeof one);
    }
    std::vector<std::pair<std::uint64_t, HttpResponse>> take() {
        // The counter is reset before the list is taken. An answer posted after the swap finds the
        // list empty and writes a new wake-up, which is still pending. In the other order this
        // read could swallow that wake-up and leave the answer lying there.
        std::uint64_t count = 0;
        [[maybe_unused]] auto n = ::read(fd_, &count, sizeof count);
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }

private:
    int fd_;
    std::atomic<std::thread::id> eventThread_{};
    std::vector<std::pair<std::uint64_t, HttpResponse>> local_;
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> done_;
};

HttpServer::HttpServer(Limits limits, int workers, Handler handler, bool onEventThread, int eventThreads)
    : limits_(limits), workerCount_(workers), handler_(std::move(handler)), onEventThread_(onEventThread) {
    // Zero or a negative count still gives one loop.
    for (int i = 0; i < std::max(1, eventThreads); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->completions = std::make_shared<Completions>();
        loops_.push_back(std::move(loop));
    }
}

// Without a pool, that is before start() or after stop(), the task is not taken and the result is
// false.
bool HttpServer::offload(std::function<void()> task) { return workers_ && workers_->submit(std::move(task)); }

HttpServer::~HttpServer() {
    // The event threads must have ended before the descriptors they wait on are closed.
    stop();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (auto& loop : loops_) {
        if (loop->epollFd >= 0) ::close(loop->epollFd);
    }
}

bool HttpServer::listen(const std::string& address, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + address;
        return false;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    // Only the first address found is tried.
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        error = "cannot listen on " + address + ":" + service + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // The port is read back from the socket because with port 0 the kernel has just chosen it.
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
    port_ = ntohs(ss.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(ss).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(ss).sin_port);
    // From here the destructor closes the socket, so the error return below leaves it open.
    listenFd_ = fd;
    for (auto& loop : loops_) {
        loop->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        if (loop->epollFd < 0 || loop->completions->fd() < 0) {
            error = "epoll: " + std::string(std::strerror(errno));
            return false;
        }
        // One listening socket for all: a new connection wakes one of the threads.
        epoll_event ev{};
        ev.events = EPOLLIN | (loops_.size() > 1 ? EPOLLEXCLUSIVE : 0u);
        ev.data.u64 = kListenId;
        ::epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
        ev.events = EPOLLIN;
        ev.data.u64 = kWakeId;
        ::epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, loop->completions->fd(), &ev);
    }
    return true;
}

void HttpServer::start() {
    // The pool comes before the threads, since dispatch() may submit to it with the very first
    // request.
    workers_ = std::make_unique<WorkerPool>(workerCount_);
    started_ = true;
    for (auto& loop : loops_) loop->thread = std::thread([this, l = loop.get()] { run(*l); });
}

void HttpServer::stop() {
    if (started_) {
        started_ = false;
        stopping_ = true;
        // stopping_ is already set, so a loop that wakes up sees it. The joins come before the
        // pool is dropped because the event threads submit to it.
        for (auto& loop : loops_) loop->completions->wake();
        for (auto& loop : loops_) loop->thread.join();
    }
    // Queued requests still run (their answers go nowhere); the handler may rely on that.
    workers_.reset();
}

void HttpServer::run(Loop& loop) {
    // Has to precede the first event: post() compares against this id to choose between the local
    // list and the locked one.
    loop.completions->setEventThread(std::this_thread::get_id());
    ::pthread_setname_np(::pthread_self(), "rankd-events");  // told apart in top and perf
    std::vector<epoll_event> events(256);
    auto lastScan = Clock::now();
    while (!stopping_) {
        // The 50 ms timeout keeps the deadline scans going when no socket stirs. An interrupted
        // wait returns -1, and the loop over events is then skipped.
        int n = ::epoll_wait(loop.epollFd, events.data(), static_cast<int>(events.size()), 50);
        auto now = Clock::now();
        for (int i = 0; i < n; ++i) {
            // Events carry an id and not a pointer. A connection closed earlier in the same batch
            // stays in conns, marked dead, until sweep(), so its remaining events are recognised
            // and skipped.
            std::uint64_t id = events[i].data.u64;
            if (id == kListenId) {
                acceptAll(loop, now);
            } else if (id == kWakeId) {
                drainCompletions(loop, now);
            } else if (auto it = loop.conns.find(id); it != loop.conns.end() && !it->second->dead) {
                onEvent(*it->second, events[i].events, now);
            }
        }
        if (now - lastScan >= kScanEvery) {
            scan(loop, now);
            lastScan = now;
        }
        // Connections are freed only here, between batches, when no function further up the stack
        // still holds a reference to one.
        sweep(loop);
    }
    // close() also gives back the connection's share of perAddress_ and open_.
    for (auto& [id, c] : loop.conns) {
        if (!c->dead) close(*c);
    }
    sweep(loop);
}

void HttpServer::acceptAll(Loop& loop, Clock::time_point now) {
    while (true) {
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // The client gave up before it was accepted; others may still be queued behind it.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop accepting until a scan, instead of spinning on the
                // listening socket that stays readable.
                ::epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
                loop.acceptPaused = true;
            }
            return;
        }
        std::string addr = addressText(ss);
        {
            // Check and increment happen under one lock, so several event threads can't pass a
            // limit together.
            std::lock_guard lock(addressMutex_);
            int& fromAddr = perAddress_[addr];
            if (fromAddr >= limits_.perAddress || static_cast<int>(open_) >= limits_.maxConnections) {
                // The lookup above created an entry at 0. It is removed again, or the map would
                // keep an entry for an address that has no connection.
                if (fromAddr == 0) perAddress_.erase(addr);
                ::close(fd);
                ++refused_;
                continue;
            }
            ++fromAddr;
            ++open_;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->loop = &loop;
        // Ids are not reused within a loop, unlike descriptors, so a late answer to a closed
        // connection can't reach a newer one that got the same fd.
        c->id = loop.nextId++;
        c->fd = fd;
        c->addr = std::move(addr);
        // A new connection starts on the idle limit; the head's own deadline begins with its first
        // byte.
        c->deadline = now + std::chrono::milliseconds(limits_.idleMs);
        c->interest = EPOLLIN | EPOLLRDHUP;
        epoll_event ev{};
        ev.events = c->interest;
        ev.data.u64 = c->id;
        ::epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, fd, &ev);
        loop.conns.emplace(c->id, std::move(c));
    }
}

void HttpServer::onEvent(Connection& c, std::uint32_t events, Clock::time_point now) {
    // epoll reports these two even with an empty interest set, so a connection whose request is
    // being handled is closed here as well.
    if (events & (EPOLLERR | EPOLLHUP)) {
        close(c);  // the client is gone; a late answer finds no connection and is dropped
        return;
    }
    // A connection remains in Write only when flush() could not send everything. It then waits for
    // EPOLLOUT alone, so no input is read until the answer is out.
    if (c.state == State::Write && (events & EPOLLOUT)) {
        flush(c, now);
        return;
    }
    if (events & (EPOLLIN | EPOLLRDHUP)) readFrom(c, now);
}

void HttpServer::readFrom(Connection& c, Clock::time_point now) {
    // Enough for the largest acceptable request; more waits in the kernel.
    const std::size_t cap = limits_.headLimit + limits_.bodyLimit + 16 * 1024;
    char buf[16 * 1024];
    while (c.in.size() < cap || c.state == State::Linger) {
        ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
        if (r > 0) {
            if (c.state != State::Linger) c.in.append(buf, static_cast<std::size_t>(r));
            // Less than asked for: the socket is drained for now (epoll reports what comes next).
            if (static_cast<std::size_t>(r) < sizeof buf) break;
            continue;
        }
        if (r == 0) {
            // The client may have closed only its sending side, so a request that is already
            // complete still gets its answer; answer() then closes the connection.
            c.peerClosed = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        close(c);
        return;
    }
    if (c.state == State::Linger) {
        // If the client's end doesn't come, scan() closes the connection once kLinger has passed.
        if (c.peerClosed) close(c);
        return;
    }
    if (c.state == State::Busy) {
        // Kept for after the answer; a full buffer or the client's end would wake us for nothing.
        if (c.peerClosed || c.in.size() >= cap) setInterest(c, 0);
        return;
    }
    process(c, now);
    // Still in a reading state, the request is incomplete, and no more bytes will come to finish
    // it.
    if (!c.dead && c.peerClosed && (c.state == State::ReadHead || c.state == State::ReadBody)) close(c);
}

void HttpServer::process(Connection& c, Clock::time_point now) {
    // An answer given at once ends in process() again (for the next pipelined request): that
    // runs here in a loop instead of one stack frame deeper per request.
    if (c.processing) {
        c.again = true;
        return;
    }
    c.processing = true;
    // Take two pipelined requests with a handler that answers on the event thread. The first runs
    // through dispatch(), answer() and flush(), which calls process() again; that inner call only
    // sets `again`. Once the stack has unwound, the second round parses the second request.
    do {
        c.again = false;
        processOnce(c, now);
    } while (c.again && !c.dead);
    c.processing = false;
}

void HttpServer::processOnce(Connection& c, Clock::time_point now) {
    while (!c.dead) {
        if (c.state == State::ReadHead) {
            if (c.in.empty()) return;
            if (!c.headStarted) {
                c.headStarted = true;
                // Set once per request and not moved by later bytes, so a client that trickles its
                // head still runs out of time.
                c.deadline = now + std::chrono::milliseconds(limits_.headerMs);
            }
            auto head = HttpParser::parse(c.in, limits_.headLimit, c.request);
            // The bytes stay in c.in, and the next read parses the head again from its start.
            if (head.result == HttpParser::Result::NeedMore) return;
            if (head.result == HttpParser::Result::Bad) {
                refuse(c, head.status, now);
                return;
            }
            c.in.erase(0, head.headBytes);
            c.request.remoteAddr = c.addr;
            // Judged by the announced length, before waiting for the body to arrive.
            if (c.request.contentLength > limits_.bodyLimit) {
                refuse(c, 413, now);
                return;
            }
            // A client whose whole body is already here is not waiting for permission, so it gets
            // no interim answer.
            if (c.request.expectContinue && c.in.size() < c.request.contentLength) {
                static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] auto n = ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
            }
            c.state = State::ReadBody;
            c.deadline = now + std::chrono::milliseconds(limits_.bodyMs);
        }
        if (c.state == State::ReadBody) {
            // A request without a body has length 0 and passes at once.
            if (c.in.size() < c.request.contentLength) return;
            c.request.body = c.in.substr(0, c.request.contentLength);
            // What is left belongs to the next request: with 12 bytes buffered and a length of 5,
            // 7 stay for later.
            c.in.erase(0, c.request.contentLength);
            dispatch(c);
            return;
        }
        return;
    }
}

void HttpServer::dispatch(Connection& c) {
    // Must be set before the handler runs, because an answer is accepted only for a connection in
    // Busy.
    c.state = State::Busy;
    c.keepAlive = c.request.keepAlive;
    // Holds the completions and the id, never the connection itself, so it can be called after the
    // connection or even the server is gone.
    auto respond = [done = c.loop->completions, id = c.id](HttpResponse r) { done->post(id, std::move(r)); };
    if (onEventThread_) {
        // The handler gets a reference to this local, which ends with the block. A handler that
        // answers later has to copy or move out what it still needs.
        HttpRequest request = std::move(c.request);
        c.request = HttpRequest{};
        try {
            handler_(request, respond);
        } catch (...) {
            respond(HttpResponse{500, "text/plain", "internal error\n", false});
        }
        // Answered at once: the connection goes on reading without touching its epoll interest.
        answerLocal(*c.loop, Clock::now());
        // Still under way (handed to another thread): the socket stays armed, so the answer needs
        // no epoll change; readFrom() disarms it should the client send more than it may buffer.
        return;
    }
    setInterest(c, 0);  // the next pipelined request waits until this one is answered
    // The task owns its request, since the connection may be closed and freed while the task waits
    // in the queue.
    auto task = [this, request = std::move(c.request), respond]() mutable {
        try {
            handler_(request, respond);
        } catch (...) {
            respond(HttpResponse{500, "text/plain", "internal error\n", false});
        }
    };
    c.request = HttpRequest{};
    if (!workers_->submit(std::move(task))) respond(HttpResponse{503, "text/plain", "stopping\n", true});
}

void HttpServer::answer(Connection& c, HttpResponse response, Clock::time_point now) {
    // Once the client has ended its side no further request can follow, so the connection closes
    // even if keep-alive was asked for.
    bool closing = response.close || !c.keepAlive || c.peerClosed;
    std::string& out = c.out;
    out.clear();
    out.reserve(128 + response.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += reason(response.status);
    out += "\r\nContent-Type: ";
    out += response.contentType;
    for (const auto& [name, value] : response.headers) {
        out += "\r\n";
        out += name;
        out += ": ";
        out += value;
    }
    out += "\r\nContent-Length: ";
    out += std::to_string(response.body.size());
    out += closing ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
    // Head and body share one buffer, so a small answer can leave in a single send.
    out += response.body;
    c.outOff = 0;
    c.closeAfter = closing;
    c.state = State::Write;
    // Covers the whole answer: partial progress in flush() does not extend it.
    c.deadline = now + std::chrono::milliseconds(limits_.writeMs);
    flush(c, now);
}

void HttpServer::refuse(Connection& c, int status, Clock::time_point now) {
    // After a bad head the start of the next request is unknown, and after a 413 the unread body
    // would be parsed as one. The connection therefore can't be kept.
    c.keepAlive = false;
    answer(c, HttpResponse{status, "text/plain", std::string(reason(status)) + "\n", true}, now);
}

void HttpServer::flush(Connection& c, Clock::time_point now) {
    while (c.outOff < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where the default
        // SIGPIPE would end the process.
        ssize_t r = ::send(c.fd, c.out.data() + c.outOff, c.out.size() - c.outOff, MSG_NOSIGNAL);
        if (r > 0) {
            c.outOff += static_cast<std::size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The rest stays in c.out and onEvent() calls back here. After 1000 of 3000 bytes,
            // outOff is 1000 and the next send starts there.
            setInterest(c, EPOLLOUT);
            return;
        }
        close(c);
        return;
    }
    c.out.clear();
    c.outOff = 0;
    // Only the sending side is shut down: the client sees the end of the answer while readFrom()
    // goes on dropping its input.
    if (c.closeAfter) {
        ::shutdown(c.fd, SHUT_WR);
        c.state = State::Linger;
        c.in.clear();
        c.deadline = now + kLinger;
        setInterest(c, EPOLLIN | EPOLLRDHUP);
        return;
    }
    c.state = State::ReadHead;
    // Lets the next request's first byte start a new head deadline; until then the idle limit
    // applies.
    c.headStarted = false;
    c.deadline = now + std::chrono::milliseconds(limits_.idleMs);
    setInterest(c, EPOLLIN | EPOLLRDHUP);
    process(c, now);  // a pipelined request may already be here
}

void HttpServer::setInterest(Connection& c, std::uint32_t events) {
    // Saves the system call when nothing changes, as for a request answered at once on the event
    // thread.
    if (c.interest == events) return;
    c.interest = events;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    ::epoll_ctl(c.loop->epollFd, EPOLL_CTL_MOD, c.fd, &ev);
}

void HttpServer::close(Connection& c) {
    if (c.dead) return;
    // The object stays until sweep(), because callers still hold `c` and check this flag. The flag
    // also keeps the counts below from being lowered twice.
    c.dead = true;
    ::epoll_ctl(c.loop->epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
    ::close(c.fd);
    c.fd = -1;
    {
        std::lock_guard lock(addressMutex_);
        // An entry goes when its count reaches zero, so the map holds only addresses with open
        // connections.
        if (auto it = perAddress_.find(c.addr); it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
        --open_;
    }
    c.loop->dead.push_back(c.id);
}

void HttpServer::drainCompletions(Loop& loop, Clock::time_point now) {
    for (auto& [id, response] : loop.completions->take()) {
        auto it = loop.conns.find(id);
        // The client may have left while the handler worked, or the request may already be
        // answered; such an answer is dropped.
        if (it == loop.conns.end() || it->second->dead || it->second->state != State::Busy) continue;
        // May go on to parse and dispatch the next pipelined request before it returns.
        answer(*it->second, std::move(response), now);
    }
}

void HttpServer::answerLocal(Loop& loop, Clock::time_point now) {
    for (auto& [id, response] : loop.completions->takeLocal()) {
        auto it = loop.conns.find(id);
        if (it == loop.conns.end() || it->second->dead || it->second->state != State::Busy) continue;
        answer(*it->second, std::move(response), now);
    }
}

void HttpServer::scan(Loop& loop, Clock::time_point now) {
    // close() marks a connection and queues its id but does not erase it from conns, so this
    // iteration stays valid.
    for (auto& [id, c] : loop.conns) {
        // A request being handled has no deadline here: the handler answers it.
        if (c->dead || c->state == State::Busy || now < c->deadline) continue;
        // The end of a linger is the normal way out and is not counted as a timeout.
        if (c->state != State::Linger) ++timedOut_;
        close(*c);
    }
    // Accepting resumes whether or not descriptors were freed; if they are still short,
    // acceptAll() pauses again. Clients that queued up meanwhile are reported by the next wait,
    // since the socket is watched level-triggered.
    if (loop.acceptPaused) {
        epoll_event ev{};
        ev.events = EPOLLIN | (loops_.size() > 1 ? EPOLLEXCLUSIVE : 0u);
        ev.data.u64 = kListenId;
        ::epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
        loop.acceptPaused = false;
    }
}

void HttpServer::sweep(Loop& loop) {
    // Erasing destroys the Connection, so no reference to it may be used after this.
    for (auto id : loop.dead) loop.conns.erase(id);
    loop.dead.clear();
}

}  // namespace rankd
