#pragma once
#include <string>

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "NowFn.h"

namespace rankd {

class RankService;

// The operator's web console under /admin and GET /metrics, served on the admin address only.
// Every request must carry the operator token (the login cookie, or "Authorization: Bearer"),
// compared in constant time; every change also needs the CSRF token of the console's forms.
// Everything shown is HTML-escaped. Plain HTML with one small script of our own, no CDN.
class AdminConsole {
public:
    AdminConsole(RankService& service, std::string token, NowFn now);

    HttpResponse handle(const HttpRequest& request);
    // The token the console's forms carry: derived from the operator token, so it is the same
    // on every server of one installation and changes with the token.
    const std::string& csrf() const { return csrf_; }

private:
    bool authorised(const HttpRequest& request) const;
    std::string operatorOf(const HttpRequest& request) const;
    HttpResponse page(const std::string& title, const std::string& body) const;
    HttpResponse login(const HttpRequest& request);
    HttpResponse dashboard();
    HttpResponse players(const HttpRequest& request);
    HttpResponse player(std::int64_t id, const std::string& note = {});
    HttpResponse audit();
    HttpResponse figures();
    HttpResponse change(const HttpRequest& request);
    std::string figuresJson();

    RankService& service_;
    std::string tokenHash_;  // BLAKE2b of the token: compared, never the token itself
    std::string csrf_;
    NowFn now_;
};

}  // namespace rankd
