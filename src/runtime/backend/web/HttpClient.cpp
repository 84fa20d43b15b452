// HttpClient in the browser: emscripten's fetch (XMLHttpRequest underneath), same origin as the page.
// The browser answers between frames; answers are kept and handed out by poll(), in start order, so
// the frame loop's order is the desktop's.
#include "runtime/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "runtime/Log.h"

namespace rt {

namespace {

// Percent-encodes each byte outside letters, digits and "-_.~", so a space becomes %20 and the two
// UTF-8 bytes C3 A9 become %C3%A9. Reading bytes as unsigned keeps both hex indexes within 0 to
// 15.
std::string formEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A blank string makes both searches return npos, so it is answered as empty before substr could
// throw on that position.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// Held apart from the client, with only weak references from transfers, so a handle that outlives
// the client can still detach.
struct FetchState {
    std::vector<std::weak_ptr<HttpClient::Transfer>> live;  // in start order
};

class HttpClient::Transfer {
public:
    explicit Transfer(std::weak_ptr<FetchState> owner) : owner_(std::move(owner)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { detach(); }

    // Cuts a transfer off from delivery, and may be called repeatedly. When the destructor calls
    // it, this transfer's own weak pointer has already expired, so the sweep drops expired entries
    // as well as the matching one.
    void detach() {
        done = {};
        fail = {};
        if (!attached) return;
        attached = false;
        if (auto s = owner_.lock())
            std::erase_if(s->live, [this](const std::weak_ptr<Transfer>& w) {
                auto t = w.lock();
                return !t || t.get() == this;
            });
    }

    bool attached = false;
    // Set once the outcome is recorded; the callbacks still wait for poll().
    bool finished = false;
    bool failed = false;
    std::string why;
    std::size_t maxBytes = 0;
    Response response;
    Done done;
    Fail fail;

private:
    std::weak_ptr<FetchState> owner_;
};

namespace {

// Owned by the fetch until it ends. Closing a fetch still in flight frees memory its request
// writes into later, so a dropped transfer only lets go of it; the fetch closes when it ends.
struct Pending {
    // Weak, as is the live list: the caller's handle alone keeps a transfer going, and dropping it
    // means neither callback runs.
    std::weak_ptr<HttpClient::Transfer> transfer;
    std::string body;  // the request reads it until the fetch ends
    double startedMs = 0, timeoutMs = 0;
    // Names and values alternate here; headers points into these strings, so the store must not
    // change once the pointers are taken.
    std::vector<std::string> headerStore;
    std::vector<const char*> headers;
};

// Both fetch callbacks end here. It only records the outcome for poll(). An HTTP error such as 404
// comes with a non-zero status, so it counts as an answer and reaches done, not fail.
void finish(emscripten_fetch_t* f, bool transportOk) {
    auto* p = static_cast<Pending*>(f->userData);
    if (auto t = p->transfer.lock(); t && t->attached && !t->finished) {
        t->finished = true;
        const unsigned status = f->status;
        if (!transportOk && status == 0) {
            // With a limit of 10000 ms, a failure after 9500 ms or more reads as timed out, an
            // earlier one as refused.
            t->failed = true;
            // The request's own events do not tell a time-out from a refusal; the clock does.
            t->why = emscripten_get_now() - p->startedMs >= p->timeoutMs * 0.95 ? "timed out" : "connection refused";
        } else if (t->maxBytes && f->numBytes > t->maxBytes) {
            // A limit of 0 means none, and an answer of exactly maxBytes passes. The check comes
            // after the body has been received.
            t->failed = true;
            t->why = "answer larger than " + std::to_string(t->maxBytes) + " bytes";
        } else {
            t->response.status = long(status);
            if (f->data && f->numBytes) t->response.body.assign(f->data, std::size_t(f->numBytes));
            std::string raw(emscripten_fetch_get_response_headers_length(f), '\0');
            if (!raw.empty()) {
                emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
                raw.resize(std::strlen(raw.c_str()));
            }
            std::size_t at = 0;
            while (at < raw.size()) {
                std::size_t eol = raw.find('\n', at);
                if (eol == std::string::npos) eol = raw.size();
                std::string line = raw.substr(at, eol - at);
                // "Content-Type: text/html\r" is stored as "content-type" with "text/html". Only
                // the first colon splits, so values may hold more; lines without one are skipped,
                // and a repeated name keeps its last value.
                if (auto colon = line.find(':'); colon != std::string::npos)
                    t->response.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
                at = eol + 1;
            }
        }
    }
    // Reached for dropped transfers too, since the request has stopped reading the body by now.
    delete p;
    emscripten_fetch_close(f);
}

void onSuccess(emscripten_fetch_t* f) { finish(f, true); }
void onError(emscripten_fetch_t* f) { finish(f, false); }

}  // namespace

struct HttpClient::Impl {
    std::shared_ptr<FetchState> state = std::make_shared<FetchState>();

    // Returns null when nothing was started, and then neither callback runs.
    TransferHandle start(const std::string& url, const std::string* form, Done done, Fail fail, long timeoutMs,
                         std::size_t maxBytes = 0) {
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("/", 0) != 0) {
            Log::print("HttpClient: cannot start a transfer to " + url);
            return nullptr;
        }
        auto t = std::make_shared<Transfer>(state);
        t->maxBytes = maxBytes;
        t->done = std::move(done);
        t->fail = std::move(fail);
        auto* p = new Pending;
        p->transfer = t;
        p->startedMs = emscripten_get_now();
        // At least 1 ms, because XMLHttpRequest takes a timeout of 0 as no limit.
        p->timeoutMs = double(std::max(1L, timeoutMs));
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, form ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, timeoutMs));
        attr.onsuccess = &onSuccess;
        attr.onerror = &onError;
        attr.userData = p;
        if (form) {
            // Copied because the form is a local of postForm, gone before the request has finished
            // reading it.
            p->body = *form;
            p->headerStore = {"Content-Type", "application/x-www-form-urlencoded"};
            attr.requestData = p->body.data();
            attr.requestDataSize = p->body.size();
        }
        for (auto& h : p->headerStore) p->headers.push_back(h.c_str());
        p->headers.push_back(nullptr);
        attr.requestHeaders = p->headers.data();
        // Listed before the fetch starts; if starting fails, detach() takes the entry off again.
        t->attached = true;
        state->live.push_back(t);
        if (!emscripten_fetch(&attr, url.c_str())) {
            delete p;
            t->detach();
            Log::print("HttpClient: cannot start a transfer to " + url);
            return nullptr;
        }
        return t;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // A copy, because detach() erases from the list being walked. Requests still in flight run on,
    // and finish() just cleans up after them.
    auto live = impl_->state->live;
    for (auto& w : live)
        if (auto t = w.lock()) t->detach();
}

HttpClient::TransferHandle HttpClient::get(const std::string& url, Done done, Fail fail, long timeoutMs,
                                           std::size_t maxBytes) {
    return impl_->start(url, nullptr, std::move(done), std::move(fail), timeoutMs, maxBytes);
}

HttpClient::TransferHandle HttpClient::postForm(const std::string& url, const std::map<std::string, std::string>& fields,
                                                Done done, Fail fail, long timeoutMs) {
    std::string body;
    // The map sorts by key: a = "1 2" and b = "x" give "a=1%202&b=x".
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += formEscape(k) + '=' + formEscape(v);
    }
    return impl_->start(url, &body, std::move(done), std::move(fail), timeoutMs);
}

void HttpClient::abort(const TransferHandle& t) {
    if (t) t->detach();
}

// Finished transfers count as busy until poll() hands them out.
bool HttpClient::busy() const {
    return std::any_of(impl_->state->live.begin(), impl_->state->live.end(),
                       [](const std::weak_ptr<Transfer>& w) { return !w.expired(); });
}

void HttpClient::wait(int) {}  // the browser never blocks: answers come between frames

void HttpClient::poll() {
    auto state = impl_->state;  // a callback may destroy this client
    // Iterating a snapshot lets callbacks start or abort transfers: new ones wait for the next
    // poll, aborted ones fail the attached check.
    std::vector<std::weak_ptr<Transfer>> order = state->live;
    for (auto& w : order) {
        auto t = w.lock();
        if (!t || !t->attached || !t->finished) continue;
        // Taken out first because detach() clears both. Detaching before the call means busy() no
        // longer counts this transfer inside its own callback, while t keeps the response alive.
        Done done = std::move(t->done);
        Fail fail = std::move(t->fail);
        t->detach();
        if (!t->failed) {
            if (done) done(t->response);
        } else {
            Log::print("HttpClient: " + t->why);
            if (fail) fail(t->why);
        }
    }
}

}  // namespace rt
