#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ConsoleSessions.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "LoginLockout.h"
#include "NowFn.h"

namespace rankd {

class RankService;
class ServerLog;
struct RankConfig;

// The operator's web console under /admin and GET /metrics, served on the admin address only.
// An operator logs in with their name and their own token (compared by hash in constant time);
// the browser then holds only a random session id. Failed logins are counted per address and
// lock it out for a while. Every change needs the session's form token and is audited under the
// session's operator. /metrics also takes an operator token as "Authorization: Bearer".
// Everything shown is HTML-escaped. Plain HTML with one small script of our own, no CDN, and
// only for a logged-in operator.
class AdminConsole {
public:
    AdminConsole(RankService& service, const RankConfig& config, ServerLog& log, NowFn now);

    HttpResponse handle(const HttpRequest& request);

private:
    using Session = ConsoleSessions::Session;
    std::optional<Session> sessionOf(const HttpRequest& request);
    bool bearerAuthorised(const HttpRequest& request) const;
    HttpResponse page(const std::string& title, const std::string& body, const Session* session) const;
    HttpResponse login(const HttpRequest& request);
    HttpResponse logout(const HttpRequest& request, const Session& session);
    HttpResponse dashboard(const Session& session);
    HttpResponse players(const HttpRequest& request, const Session& session);
    HttpResponse player(std::int64_t id, const Session& session, const std::string& note = {});
    HttpResponse audit(const Session& session);
    HttpResponse figures();
    HttpResponse change(const HttpRequest& request, const Session& session);
    std::string figuresJson();

    RankService& service_;
    ServerLog& log_;
    std::map<std::string, std::string> operators_;  // name -> hex hash of the token, never the token
    std::set<std::string> trustedProxies_;
    std::int64_t lockSeconds_;
    NowFn now_;
    ConsoleSessions sessions_;
    LoginLockout logins_;
};

}  // namespace rankd
