// AdminConsole: access checks, page frame, then one handler per page and the changes.
#include "AdminConsole.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "ClientAddress.h"
#include "FormBody.h"
#include "NameRules.h"
#include "OperatorToken.h"
#include "RankConfig.h"
#include "RankService.h"
#include "ServerLog.h"

namespace rankd {

namespace {

using nlohmann::json;

// Escapes in a single pass, so an ampersand the function itself adds is not escaped again: a&b
// becomes a&amp;b. Both quote signs are covered, so the result fits inside quoted attributes as
// well as between elements. Call it once per value; a second call would show the reader the entity
// instead of the character.
std::string html(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Walks the Cookie header from one semicolon to the next and returns the first value whose name
// matches in full. A missing header, a missing cookie and a value that can't be decoded all come
// back as an empty string, so callers can't tell them apart.
std::string cookie(const HttpRequest& r, const std::string& name) {
    const std::string* h = r.header("cookie");
    if (!h) return {};
    // The view points into the request's own header text, so nothing is copied while the loop
    // shortens it from the front.
    std::string_view v = *h;
    while (!v.empty()) {
        auto semi = v.find(';');
        std::string_view part = v.substr(0, semi);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        // The length test comes first so that the character after the name exists. Asking for an
        // equals sign there keeps longer names out: when looking for kv_session, the cookie
        // kv_session2=x has a 2 at index 10 and is passed over.
        if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
            return FormBody::decode(part.substr(name.size() + 1)).value_or("");
        }
        if (semi == std::string_view::npos) break;
        v.remove_prefix(semi + 1);
    }
    return {};
}

// A field that is absent and one that is sent empty look the same here, so a handler that requires
// a value has to test for the empty string.
std::string field(const std::string& form, const char* name) { return FormBody::field(form, name).value_or(""); }

// Accepts the text only if the number uses all of it: "12abc" stops after 2 of 5 characters and
// gives 0. Empty text, plain words and values too large for the type make stoll throw, which also
// gives 0. Zero therefore means "no usable number" as well as a real zero.
std::int64_t number(const std::string& s) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(s, &used);
        return used == s.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

std::string scoreText(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// Takes milliseconds since 1970 and prints UTC to the second; the division drops the rest, so
// 61500 becomes 1970-01-01 00:01:01. gmtime_r fills the local struct rather than a buffer shared
// between threads.
std::string timeText(std::int64_t ms) {
    std::time_t t = ms / 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Status 303 makes the browser fetch the target with GET, so reloading after a form was sent
// doesn't send it again. The target goes into the header as it stands; callers pass fixed paths,
// at most with a number appended.
HttpResponse redirect(const std::string& to) {
    HttpResponse r{303, "text/plain", "see " + to + "\n"};
    r.headers.push_back({"Location", to});
    return r;
}

// Login sets this cookie, sessionOf reads it and logout clears it, so all three have to use the
// same name.
const char* const kSessionCookie = "kv_session";

HttpResponse textAnswer(int status, const std::string& text) { return {status, "text/plain", text + "\n"}; }

// The script relies on names in the generated HTML: the data-confirm attribute on forms, the id
// "figures" on the table, and cells called "fig-" plus a key of the figures JSON. On pages without
// that table the timer's refresh returns at once. A failed fetch is ignored, leaving the old
// numbers in place until a later round.
const char* const kScript = R"js(// Console helpers: ask before a change, keep the figures live.
document.addEventListener('submit', function (e) {
  var q = e.target.getAttribute('data-confirm');
  if (q && !window.confirm(q)) e.preventDefault();
});
function refresh() {
  var box = document.getElementById('figures');
  if (!box) return;
  fetch('/admin/figures', {credentials: 'same-origin'}).then(function (r) { return r.json(); }).then(function (f) {
    Object.keys(f).forEach(function (k) {
      var cell = document.getElementById('fig-' + k);
      if (cell) cell.textContent = String(f[k]);
    });
  }).catch(function () {});
}
setInterval(refresh, 5000);
)js";

const char* const kStyle =
    "body{font-family:sans-serif;margin:1.5em;max-width:70em;color:#222}table{border-collapse:collapse;"
    "margin:.5em 0}td,th{border:1px solid #bbb;padding:.25em .6em;text-align:left}nav a{margin-right:1em}"
    "form.inline{display:inline}input,button{font-size:1em;padding:.2em .4em}.hidden{color:#a00}";

}  // namespace

// The operators and proxies are copied out of the configuration, so later changes to that object
// don't reach the console. The service and the log are held by reference and must outlive it.
AdminConsole::AdminConsole(RankService& service, const RankConfig& config, ServerLog& log, NowFn now)
    : service_(service),
      log_(log),
      operators_(config.operators),
      trustedProxies_(config.trustedProxies),
      lockSeconds_(config.adminLoginSeconds),
      now_(now),
      sessions_(now),
      logins_(0, 0, config.adminLoginFailures, config.adminLoginSeconds, now) {
    // The single token from the configuration becomes an operator called "admin", stored as a hash
    // like the others. emplace doesn't overwrite, so if the operator list already has an "admin",
    // that entry stays and this token is not added.
    if (!config.adminToken.empty()) operators_.emplace("admin", OperatorToken::hashHex(config.adminToken));
}

std::optional<AdminConsole::Session> AdminConsole::sessionOf(const HttpRequest& r) {
    return sessions_.find(cookie(r, kSessionCookie));
}

// Lets a scraper read the metrics without a cookie. The header names no operator, so the token of
// any one of them will do.
bool AdminConsole::bearerAuthorised(const HttpRequest& r) const {
    const std::string* auth = r.header("authorization");
    // Searching backwards from position 0 tests only the start of the header. The prefix is 7
    // characters long, blank included, which is where the token is cut off below.
    if (!auth || auth->rfind("Bearer ", 0) != 0) return false;
    const std::string given = auth->substr(7);
    bool ok = false;
    // The loop doesn't stop at a match, so the time taken doesn't show which operator's token was
    // given.
    for (const auto& [name, hashHex] : operators_) ok |= OperatorToken::matches(given, hashHex);
    return ok;
}

// Puts the common frame around a handler's body. The title is escaped here, but the body is
// inserted as it is, so handlers must escape the data they put into it. A null session gives the
// bare frame used by the login page.
HttpResponse AdminConsole::page(const std::string& title, const std::string& body, const Session* session) const {
    // The script and the navigation are for a logged-in operator only; the login page needs neither.
    std::string head = session ? "<script src=\"/admin/console.js\" defer></script>" : "";
    std::string nav;
    // Logging out is a POST like the other changes, so its form has to carry the session's form
    // token or handle refuses it.
    if (session) {
        nav = "<nav><a href=\"/admin\">Boards</a><a href=\"/admin/players\">Players</a><a href=\"/admin/audit\">Audit "
              "log</a><form class=\"inline\" method=\"post\" action=\"/admin/logout\"><input type=\"hidden\" "
              "name=\"csrf\" value=\"" + session->csrf + "\">" + html(session->op) +
              " <button id=\"logout\">Log out</button></form></nav>";
    }
    std::string out = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + html(title) +
                      " – kelvanto-rankd</title><style>" + kStyle + "</style>" + head + "</head><body>" + nav +
                      "<h1>" + html(title) + "</h1>" + body + "</body></html>";
    // The status starts at 200; callers that show a page for a refusal overwrite it afterwards.
    HttpResponse r{200, "text/html; charset=utf-8", std::move(out)};
    // Scripts may come only from this server's own address, and inline ones are blocked. That is
    // why the script has its own path and forms carry data-confirm instead of an onsubmit handler.
    // Styles are allowed inline because the style sheet is written into the head.
    r.headers.push_back({"Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'"});
    r.headers.push_back({"X-Frame-Options", "DENY"});
    // Pages hold player data and form tokens, so the browser is told to keep no copy.
    r.headers.push_back({"Cache-Control", "no-store"});
    return r;
}

// The order of the checks matters: login must be reachable without a session, metrics may use a
// token instead of one, and everything below the session check can rely on a logged-in operator.
HttpResponse AdminConsole::handle(const HttpRequest& r) {
    if (r.path == "/admin/login") return login(r);
    // A missing or wrong token is not refused here. The request falls through to the session
    // check, so an operator logged in with a browser can open the metrics too.
    if (r.path == "/metrics" && bearerAuthorised(r) && (r.method == "GET" || r.method == "HEAD")) {
        auto [boards, players] = service_.backend().counts();
        return {200, "text/plain; version=0.0.4", service_.metrics().render(boards, players)};
    }
    const std::optional<Session> session = sessionOf(r);
    if (!session) {
        // Pages lead to the login form; what a script or a scraper asks for gets a plain refusal.
        if (r.path == "/metrics") return textAnswer(401, "operator token required");
        // A redirect would give the figures script the login page where it expects JSON, and a
        // POST would lose its form data on the way. HEAD requests without a session also end here.
        if (r.path == "/admin/console.js" || r.path == "/admin/figures" || r.method != "GET") {
            return textAnswer(401, "log in first");
        }
        return redirect("/admin/login");
    }
    if (r.method == "GET" || r.method == "HEAD") {
        if (r.path == "/metrics") {
            auto [boards, players] = service_.backend().counts();
            return {200, "text/plain; version=0.0.4", service_.metrics().render(boards, players)};
        }
        if (r.path == "/admin" || r.path == "/admin/") return dashboard(*session);
        if (r.path == "/admin/players") return players(r, *session);
        if (r.path == "/admin/player") return player(number(FormBody::field(r.query, "id").value_or("")), *session);
        if (r.path == "/admin/audit") return audit(*session);
        if (r.path == "/admin/figures") return figures();
        if (r.path == "/admin/console.js") {
            HttpResponse js{200, "text/javascript; charset=utf-8", kScript};
            js.headers.push_back({"Cache-Control", "no-store"});
            return js;
        }
    } else if (r.method == "POST") {
        // Runs before every POST handler below, logout included, so a new handler behind it needs
        // no check of its own. The lengths are compared first because sodium_memcmp reads the same
        // number of bytes from both sides.
        const std::string given = field(r.body, "csrf");
        if (given.size() != session->csrf.size() ||
            sodium_memcmp(given.data(), session->csrf.data(), given.size()) != 0) {
            return textAnswer(403, "missing or wrong form token");
        }
        if (r.path == "/admin/logout") return logout(r, *session);
        // Any other POST path goes to change, which decides itself whether it knows the path.
        return change(r, *session);
    }
    return textAnswer(404, "not found");
}

// GET shows the form; POST passes the lockout, then the token check, and only then opens a
// session. There is no form token here, since that belongs to a session.
HttpResponse AdminConsole::login(const HttpRequest& r) {
    const std::string form = "<form method=\"post\" action=\"/admin/login\"><p><label>Operator name "
                             "<input name=\"operator\" maxlength=\"64\" autocomplete=\"username\" required></label></p>"
                             "<p><label>Token <input name=\"token\" type=\"password\" autocomplete=\"current-password\" "
                             "required></label></p><p><button>Log in</button></p></form>";
    if (r.method != "POST") return page("Log in", form, nullptr);
    const std::string address = ClientAddress::of(r, trustedProxies_);
    // Asked before the token is looked at, so during a lockout even the right token is turned
    // away. The key, 0 and the address, must be the same as in the succeeded call below.
    if (!logins_.tryAttempt(0, address)) {
        log_.write("console_login_locked", {{"addr", address}});
        auto res = page("Log in", "<p role=\"alert\">Too many failed logins from this address. Try again in " +
                                      std::to_string(lockSeconds_) + " seconds.</p>",
                        nullptr);
        res.status = 429;
        // This is the full length of the lockout, not the time that is left of it.
        res.headers.push_back({"Retry-After", std::to_string(lockSeconds_)});
        return res;
    }
    const std::string name = field(r.body, "operator"), token = field(r.body, "token");
    auto it = operators_.find(name);
    // The token is hashed whether or not the name is known, so the answer's time tells neither.
    const bool ok = OperatorToken::matches(token, it != operators_.end() ? it->second : std::string(64, '0')) &&
                    it != operators_.end();
    // An unknown name and a wrong token get the same message and status, and the log entry records
    // only the address.
    if (!ok) {
        log_.write("console_login_failed", {{"addr", address}});
        auto res = page("Log in", "<p role=\"alert\">Wrong name or token.</p>" + form, nullptr);
        res.status = 403;
        return res;
    }
    logins_.succeeded(0, address);
    auto opened = sessions_.open(name);
    log_.write("console_login", {{"operator", name}, {"addr", address}});
    auto res = redirect("/admin");
    // Without an expiry the cookie lasts until the browser ends its session. HttpOnly keeps it
    // from page scripts, and SameSite=Strict keeps the browser from sending it with requests that
    // start on other sites.
    res.headers.push_back({"Set-Cookie", std::string(kSessionCookie) + "=" + opened.id +
                                             "; Path=/; HttpOnly; SameSite=Strict"});
    return res;
}

// Closes the session on the server first, so the id is dropped there even if the browser keeps its
// cookie. The session passed in is the copy handle holds, so the operator's name can still be
// logged afterwards.
HttpResponse AdminConsole::logout(const HttpRequest& r, const Session& session) {
    sessions_.close(cookie(r, kSessionCookie));
    log_.write("console_logout", {{"operator", session.op}});
    auto res = redirect("/admin/login");
    // The browser deletes a cookie only if name and path match the one it holds, so both repeat
    // what login set; Max-Age=0 does the deleting.
    res.headers.push_back({"Set-Cookie", std::string(kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"});
    return res;
}

// Feeds both the dashboard's first view and the script's refresh, so the two show the same
// figures. A new key also has to go into the dashboard's two lists to get a cell.
std::string AdminConsole::figuresJson() {
    auto& m = service_.metrics();
    auto [boards, players] = service_.backend().counts();
    std::uint64_t requests = 0, failed = 0;
    // Each type has two counters, and the one under 1 counts as failed. With 90 and 10 for a type,
    // requests grow by 100 and errors by 10. A type above 10 would be missing from both sums until
    // the bound is raised.
    for (int type = 0; type <= 10; ++type) {
        requests += m.requests(type, 0) + m.requests(type, 1);
        failed += m.requests(type, 1);
    }
    return json{{"requests", requests}, {"errors", failed}, {"limited", m.errors(10001)},
                {"storage", m.errors(10000)}, {"boards", boards}, {"players", players}}
        .dump();
}

HttpResponse AdminConsole::figures() {
    HttpResponse r{200, "application/json", figuresJson()};
    r.headers.push_back({"Cache-Control", "no-store"});
    return r;
}

HttpResponse AdminConsole::dashboard(const Session& session) {
    json f = json::parse(figuresJson());
    std::string body = "<h2>Live figures</h2><table id=\"figures\"><tr>";
    for (const char* k : {"requests", "errors", "limited", "storage", "boards", "players"}) body += "<th>" + std::string(k) + "</th>";
    body += "</tr><tr>";
    // The keys must stand in the same order as in the heading row above, or numbers end up under
    // the wrong title.
    for (const char* k : {"requests", "errors", "limited", "storage", "boards", "players"}) {
        body += "<td id=\"fig-" + std::string(k) + "\">" + f[k].dump() + "</td>";
    }
    body += "</tr></table>";
    for (const auto& [gameid, boardId] : service_.config().boards) {
        // The callback picks the rows to return; it ignores its arguments because the dashboard
        // wants the first ten whoever asks.
        auto top = service_.backend().ranks(gameid, boardId, 0, [](std::int64_t, std::int64_t) {
            return RankBackend::Window{0, 10};
        });
        if (top.total == 0) continue;
        std::string id = std::to_string(gameid) + "/" + std::to_string(boardId);
        body += "<h2>Board " + id + " – " + std::to_string(top.total) + " players</h2>";
        if (const auto* rules = service_.config().rulesFor(gameid, boardId)) {
            // Set in the configuration file (board_rules), the same for every server.
            auto bound = [](double d) { return std::isfinite(d) ? scoreText(d) : std::string("none"); };
            // An infinite bound means there is no limit on that side and is shown as "none"; a
            // rate of 0 or less is shown as "no limit".
            body += "<p>Accepted scores: " + bound(rules->minScore) + " to " + bound(rules->maxScore) +
                    "; uploads per player and minute: " +
                    (rules->perMinute > 0 ? std::to_string(rules->perMinute) : std::string("no limit")) + "</p>";
        }
        body += "<table><tr><th>Rank</th><th>Player</th><th>Score</th><th></th></tr>";
        // The rank is the index plus one, which holds only because the window above starts at row
        // 0. Equal scores still get different numbers.
        for (std::size_t i = 0; i < top.rows.size(); ++i) {
            const auto& row = top.rows[i];
            body += "<tr><td>" + std::to_string(i + 1) + "</td><td><a href=\"/admin/player?id=" +
                    std::to_string(row.playerId) + "\">" + html(row.name) + "</a></td><td>" + scoreText(row.score) +
                    "</td><td><form class=\"inline\" method=\"post\" action=\"/admin/remove\" data-confirm=\"Remove "
                    "this score?\"><input type=\"hidden\" name=\"csrf\" value=\"" + session.csrf +
                    "\"><input type=\"hidden\" name=\"id\" value=\"" + std::to_string(row.playerId) +
                    "\"><input type=\"hidden\" name=\"gameid\" value=\"" + std::to_string(gameid) +
                    "\"><input type=\"hidden\" name=\"board\" value=\"" + std::to_string(boardId) +
                    "\"><input name=\"reason\" placeholder=\"reason\" required aria-label=\"reason\"> "
                    "<button>Remove score</button></form></td></tr>";
        }
        body += "</table>";
    }
    return page("Boards", body, &session);
}

// The search is a GET form, so a result can be reloaded without a form token. An empty query shows
// the form alone and doesn't ask the backend.
HttpResponse AdminConsole::players(const HttpRequest& r, const Session& session) {
    std::string q = FormBody::field(r.query, "q").value_or("");
    std::string body = "<form method=\"get\" action=\"/admin/players\"><label>Nickname or user name "
                       "<input name=\"q\" value=\"" + html(q) + "\"></label> <button>Search</button></form>";
    if (!q.empty()) {
        body += "<table><tr><th>Id</th><th>Nickname</th><th>User name</th><th>State</th></tr>";
        for (const auto& p : service_.backend().findPlayers(q, 50)) {
            body += "<tr><td>" + std::to_string(p.id) + "</td><td><a href=\"/admin/player?id=" + std::to_string(p.id) +
                    "\">" + html(p.name) + "</a></td><td>" + html(p.userName) + "</td><td>" +
                    (p.hidden ? "<span class=\"hidden\">hidden</span>" : "shown") + "</td></tr>";
        }
        body += "</table>";
    }
    return page("Players", body, &session);
}

// Reached from handle for a plain view, and from change with a note when a new nickname was
// refused. An id that wasn't a number arrives as 0 and is looked up like any other.
HttpResponse AdminConsole::player(std::int64_t id, const Session& session, const std::string& note) {
    auto info = service_.backend().playerInfo(id);
    if (!info) return page("Player", "<p>No such player.</p>", &session);
    // These two fields go into every form on this page, because change needs the player id and
    // handle needs the form token.
    const std::string hidden = "<input type=\"hidden\" name=\"csrf\" value=\"" + session.csrf +
                               "\"><input type=\"hidden\" name=\"id\" value=\"" + std::to_string(id) + "\">";
    std::string body = note.empty() ? "" : "<p role=\"alert\">" + html(note) + "</p>";
    body += "<p>User name: " + html(info->userName) + " · " +
            (info->hidden ? "<span class=\"hidden\">hidden from all boards</span>" : "on the boards") + "</p>";
    body += "<h2>Scores</h2><table><tr><th>Board</th><th>Score</th><th>Reached</th><th></th></tr>";
    for (const auto& s : service_.backend().scoresOf(id)) {
        body += "<tr><td>" + std::to_string(s.gameid) + "/" + std::to_string(s.boardId) + "</td><td>" +
                scoreText(s.score) + "</td><td>" + timeText(s.reachedAt) +
                "</td><td><form class=\"inline\" method=\"post\" action=\"/admin/remove\" data-confirm=\"Remove this "
                "score?\">" + hidden + "<input type=\"hidden\" name=\"gameid\" value=\"" + std::to_string(s.gameid) +
                "\"><input type=\"hidden\" name=\"board\" value=\"" + std::to_string(s.boardId) +
                "\"><input name=\"reason\" placeholder=\"reason\" required aria-label=\"reason\"> "
                "<button>Remove score</button></form></td></tr>";
    }
    body += "</table><h2>Cloud saves</h2><table><tr><th>Game</th><th>Slot</th><th>Updated</th><th>Data</th></tr>";
    for (const auto& s : service_.backend().savesOf(id)) {
        // The text is cut to 200 bytes before it is escaped; the other way round, the cut could
        // fall inside an entity and leave half of it on the page.
        std::string shown = s.data.size() > 200 ? s.data.substr(0, 200) + "…" : s.data;
        body += "<tr><td>" + std::to_string(s.gameid) + "</td><td>" + std::to_string(s.slot) + "</td><td>" +
                timeText(s.updatedAt) + "</td><td><code>" + html(shown) + "</code></td></tr>";
    }
    body += "</table><h2>Moderation</h2>";
    // The form sends the state wanted, not a toggle: "0" to show a hidden player, "1" to hide a
    // shown one. Sending it twice, or from an outdated page, still ends in the state the button
    // named.
    body += "<form method=\"post\" action=\"/admin/hide\" data-confirm=\"" +
            std::string(info->hidden ? "Show this player on the boards again?" : "Hide this player from all boards?") +
            "\">" + hidden + "<input type=\"hidden\" name=\"hidden\" value=\"" + (info->hidden ? "0" : "1") +
            "\"><label>Reason <input name=\"reason\" required></label> <button>" +
            (info->hidden ? "Show again" : "Hide from all boards") + "</button></form>";
    body += "<form method=\"post\" action=\"/admin/rename\" data-confirm=\"Rename this player?\">" + hidden +
            "<label>New nickname <input name=\"name\" required></label> <label>Reason <input name=\"reason\" "
            "required></label> <button>Rename</button></form>";
    // The nickname is passed unescaped because page escapes its title itself.
    return page("Player " + info->name, body, &session);
}

HttpResponse AdminConsole::audit(const Session& session) {
    std::string body = "<table><tr><th>Time (UTC)</th><th>Operator</th><th>Action</th><th>Target</th><th>Reason</th></tr>";
    for (const auto& a : service_.backend().auditLog(200)) {
        body += "<tr><td>" + timeText(a.atMs) + "</td><td>" + html(a.op) + "</td><td>" + html(a.action) + "</td><td>" +
                html(a.target) + "</td><td>" + html(a.reason) + "</td></tr>";
    }
    return page("Audit log", body + "</table>", &session);
}

// Shared path of the moderation forms: check what they have in common, prepare the audit entry,
// let the branch for the path complete it, and hand it to the backend in the same call as the
// change. The common checks come first, so an unknown path without a player or reason gets 400,
// not 404.
HttpResponse AdminConsole::change(const HttpRequest& r, const Session& session) {
    // A missing or malformed id turns into 0 and is caught by the test below.
    std::int64_t id = number(field(r.body, "id"));
    std::string reason = field(r.body, "reason").substr(0, 500);
    if (id <= 0 || reason.empty()) return {400, "text/plain", "player and reason required\n"};
    // The fields are filled by position: time, operator, action, target, reason. The action stays
    // empty until the branch is known, so each branch must set it before calling the backend.
    RankBackend::AuditEntry a{now_(), session.op, "", "player " + std::to_string(id), reason};
    auto& backend = service_.backend();
    if (r.path == "/admin/remove") {
        std::int64_t gameid = number(field(r.body, "gameid")), board = number(field(r.body, "board"));
        a.action = "remove score";
        // For player 42, game 3 and board 1 the target reads "player 42 board 3/1".
        a.target += " board " + std::to_string(gameid) + "/" + std::to_string(board);
        backend.removeScore(id, gameid, board, a);
    } else if (r.path == "/admin/hide") {
        // Only "1" hides; any other value, or a missing field, shows the player again.
        bool hide = field(r.body, "hidden") == "1";
        a.action = hide ? "hide" : "show";
        backend.setHidden(id, hide, a);
    } else if (r.path == "/admin/rename") {
        std::string name = field(r.body, "name");
        // The protocol's nickname rule; an empty name passes it but is no name.
        if (name.empty() || !NameRules::nickname(name)) {
            // The refusal returns the player's page with a note, before the backend is called, so
            // neither the name nor the audit log changes.
            auto res = player(id, session, "The new nickname breaks the nickname rule: letters, digits and Chinese characters, "
                                  "at most 15 (Chinese characters and q-z count double).");
            res.status = 400;
            return res;
        }
        a.action = "rename to " + name;
        backend.renamePlayer(id, name, a);
    } else {
        return {404, "text/plain", "not found\n"};
    }
    // Goes back to the player's page by GET, where the operator sees the result and can reload
    // without repeating the change.
    return redirect("/admin/player?id=" + std::to_string(id));
}

}  // namespace rankd
