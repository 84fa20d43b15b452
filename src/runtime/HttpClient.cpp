/*
 * Runs HTTP requests on one curl multi handle without blocking the caller. get() and postForm()
 * both end in Impl::start(), which configures an easy handle and adds it to the multi handle.
 * Nothing moves on until poll() is called: it drives curl, whose callbacks fill the transfer's
 * response, then hands finished transfers to their done or fail function. The caller's handle owns
 * the transfer, while the client tracks it through weak pointers, so releasing the handle takes
 * the request out of curl.
 */
#include "runtime/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/Log.h"

namespace rt {

namespace {

// The static local makes curl's process-wide setup run once, however many clients are created.
void globalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

std::string failureText(CURLcode rc, const char* detail) {
    std::string kind;
    switch (rc) {
        case CURLE_COULDNT_CONNECT: kind = "connection refused"; break;
        case CURLE_OPERATION_TIMEDOUT: kind = "timed out"; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: kind = "unreachable"; break;
        default: kind = curl_easy_strerror(rc); break;
    }
    if (detail && *detail) kind += std::string(" (") + detail + ")";
    return kind;
}

}  // namespace

// The multi handle outlives neither the client nor its transfers: transfers hold it weakly.
struct MultiState {
    CURLM* multi = nullptr;
    // poll() uses positions in this list to deliver in start order, so new transfers must go at
    // the end.
    std::vector<std::weak_ptr<HttpClient::Transfer>> live;  // in start order
    ~MultiState() {
        if (multi) curl_multi_cleanup(multi);
    }
};

// Owns one easy handle together with the buffers curl writes to or reads from. Curl holds raw
// pointers to this object, so it must not be copied or moved.
class HttpClient::Transfer {
public:
    explicit Transfer(std::weak_ptr<MultiState> owner) : owner_(std::move(owner)) { easy = curl_easy_init(); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // Curl requires an easy handle to leave its multi handle before it is cleaned up, so this
        // order matters.
        detach();
        if (easy) curl_easy_cleanup(easy);
    }

    // Leaves the multi handle; no callback runs after this.
    void detach() {
        done = {};
        fail = {};
        if (!attached) return;
        attached = false;
        if (auto m = owner_.lock()) {
            curl_multi_remove_handle(m->multi, easy);
            std::erase_if(m->live, [this](const std::weak_ptr<Transfer>& w) {
                auto s = w.lock();
                // When the destructor calls detach(), this transfer's own weak pointer has already
                // expired and lock() gives null; the first test removes it then, the second during
                // an explicit abort.
                return !s || s.get() == this;
            });
        }
    }

    static size_t onBody(char* data, size_t size, size_t n, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        // Checked before appending, so the body never grows past the limit: with maxBytes 1000 and
        // 900 held, a chunk of 200 is refused. Zero means no limit.
        if (t.maxBytes && t.response.body.size() + size * n > t.maxBytes) {
            t.tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t.response.body.append(data, size * n);
        return size * n;
    }
    static size_t onHeader(char* data, size_t size, size_t n, void* self) {
        std::string line(data, size * n);
        auto colon = line.find(':');
        auto& t = *static_cast<Transfer*>(self);
        if (line.rfind("HTTP/", 0) == 0) {
            t.response.headers.clear();  // a new response (after a redirect or 100 Continue)
        } else if (colon != std::string::npos) {
            // Names are stored in lower case, so look them up that way: "Content-Type: text/html"
            // becomes "content-type" with value "text/html". A repeated header keeps its last
            // value.
            std::string key = line.substr(0, colon);
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            auto notSpace = [](unsigned char c) { return !std::isspace(c); };
            value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
            value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
            t.response.headers[key] = value;
        }
        return size * n;
    }

    CURL* easy = nullptr;
    bool attached = false;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Curl does not copy the POST data, so it has to live here as long as the transfer.
    std::string postBody;
    char errorBuf[CURL_ERROR_SIZE] = {};
    Response response;
    Done done;
    Fail fail;

private:
    std::weak_ptr<MultiState> owner_;
};

struct HttpClient::Impl {
    std::shared_ptr<MultiState> state = std::make_shared<MultiState>();

    // Returns null when the transfer cannot start; neither callback runs in that case, so the
    // caller must check the handle.
    TransferHandle start(const std::string& url, const std::string* form, Done done, Fail fail, long timeoutMs,
                         std::size_t maxBytes = 0) {
        auto t = std::make_shared<Transfer>(state);
        t->maxBytes = maxBytes;
        t->done = std::move(done);
        t->fail = std::move(fail);
        CURL* e = t->easy;
        if (!e || !state->multi) {
            Log::print("HttpClient: cannot start a transfer to " + url);
            return nullptr;
        }
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects get the same restriction, so a server cannot send the client on to another
        // scheme such as file.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Curl reads 0 as no time limit, so zero or negative values become 1 ms.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuf);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // Curl can refuse early when the server announces a larger length; onBody() covers answers
        // that announce none.
        if (maxBytes) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        if (form) {
            t->postBody = *form;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->postBody.size()));
        }
        if (curl_multi_add_handle(state->multi, e) != CURLM_OK) {
            Log::print("HttpClient: cannot start a transfer to " + url);
            return nullptr;
        }
        // Set after the add succeeded, because detach() uses it to decide whether there is
        // anything to remove from curl.
        t->attached = true;
        state->live.push_back(t);
        return t;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->state->multi = curl_multi_init();
    if (!impl_->state->multi) Log::print("HttpClient: curl_multi_init failed");
}

HttpClient::~HttpClient() {
    // Transfers still held elsewhere are detached; they never call back.
    auto live = impl_->state->live;
    // Walks a copy because detach() erases entries from the shared list.
    for (auto& w : live)
        if (auto t = w.lock()) t->detach();
}

HttpClient::TransferHandle HttpClient::get(const std::string& url, Done done, Fail fail, long timeoutMs,
                                           std::size_t maxBytes) {
    return impl_->start(url, nullptr, std::move(done), std::move(fail), timeoutMs, maxBytes);
}

// Builds a URL-encoded body in key order: a = "1 2" and b = "x&y" give "a=1%202&b=x%26y".
HttpClient::TransferHandle HttpClient::postForm(const std::string& url, const std::map<std::string, std::string>& fields,
                                                Done done, Fail fail, long timeoutMs) {
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        char* ek = curl_easy_escape(nullptr, k.data(), static_cast<int>(k.size()));
        char* ev = curl_easy_escape(nullptr, v.data(), static_cast<int>(v.size()));
        if (ek) body += ek;
        body += '=';
        if (ev) body += ev;
        curl_free(ek);
        curl_free(ev);
    }
    return impl_->start(url, &body, std::move(done), std::move(fail), timeoutMs);
}

void HttpClient::abort(const TransferHandle& t) {
    if (t) t->detach();
}

bool HttpClient::busy() const {
    return std::any_of(impl_->state->live.begin(), impl_->state->live.end(),
                       [](const std::weak_ptr<Transfer>& w) { return !w.expired(); });
}

// Waits for activity but delivers nothing; poll() must follow. Curl rejects a negative timeout,
// hence the lower bound of 0.
void HttpClient::wait(int maxMs) {
    if (!busy() || !impl_->state->multi) return;
    curl_multi_poll(impl_->state->multi, nullptr, 0, std::max(0, maxMs), nullptr);
}

// Works in two passes: first it collects curl's completion messages, then it runs callbacks.
// Callbacks may start or abort transfers, which would change the list and curl's message queue
// during the first pass.
void HttpClient::poll() {
    auto state = impl_->state;  // a callback may destroy this client
    if (!state->multi) return;
    int running = 0;
    curl_multi_perform(state->multi, &running);
    // Held weakly: an earlier callback may drop or abort a later transfer, which must then stay silent.
    struct Finished {
        size_t order;
        std::weak_ptr<Transfer> t;
        CURLcode rc;
    };
    std::vector<Finished> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(state->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < state->live.size(); ++i)
            if (auto t = state->live[i].lock(); t && t->easy == msg->easy_handle) {
                finished.push_back({i, t, msg->data.result});
                break;
            }
    }
    // Curl reports in order of completion. If the second of two requests finishes first but both
    // are done by this poll, the first is still delivered first.
    std::sort(finished.begin(), finished.end(), [](const Finished& a, const Finished& b) { return a.order < b.order; });
    for (auto& f : finished) {
        auto t = f.t.lock();
        if (!t || !t->attached) continue;
        // Taken out before detach(), which clears both functions. Detaching comes before the
        // callback so that the transfer no longer counts as busy in it, and the local t keeps the
        // response alive if the callback drops the handle.
        Done done = std::move(t->done);
        Fail fail = std::move(t->fail);
        t->detach();
        if (f.rc == CURLE_OK) {
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
            if (done) done(t->response);
        } else {
            // The limit can be hit in onBody() or in curl's own length check; both give the same
            // message.
            std::string why = t->tooLarge || f.rc == CURLE_FILESIZE_EXCEEDED
                                  ? "answer larger than " + std::to_string(t->maxBytes) + " bytes"
                                  : failureText(f.rc, t->errorBuf);
            Log::print("HttpClient: " + why);
            if (fail) fail(why);
        }
    }
}

}  // namespace rt
