// The operator's tools over HTTP: score bounds, uploads per minute, /metrics after a known mix of
// requests, and the console (token, CSRF token, escaping, moderation with its audit entries).
#include "ConsoleSessions.h"
#include "OperatorToken.h"
#include "RankdFixture.h"

using nlohmann::json;

namespace {
constexpr const char* kToken = "operator-token-0123456789";
constexpr const char* kLeeToken = "lee-own-token-9876543210";

json ranksRequest(const std::string& key) {
    return {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", 50001}, {"gameid", 50000}};
}

std::vector<std::string> names(const json& answer) {
    std::vector<std::string> out;
    for (const auto& r : answer.at("ranks")) out.push_back(r.at("playerName"));
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

class Operator : public RankdFixture {
protected:
    void SetUp() override {
        RankdFixture::SetUp();
        config.adminPort = 0;
    }
    void startConsole() {
        config.operators["Kim"] = rankd::OperatorToken::hashHex(kToken);
        config.operators["Lee"] = rankd::OperatorToken::hashHex(kLeeToken);
        start();
        ASSERT_GT(server->adminPort(), 0);
        admin = std::make_unique<httplib::Client>("127.0.0.1", server->adminPort());
    }
    httplib::Result tryLogIn(const std::string& name, const std::string& token) {
        return admin->Post("/admin/login", "operator=" + name + "&token=" + token, "application/x-www-form-urlencoded");
    }
    // Logs in and keeps the console's cookie.
    void logIn(const std::string& name = "Kim", const std::string& token = kToken) {
        auto res = tryLogIn(name, token);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 303);
        ASSERT_EQ(res->get_header_value_count("Set-Cookie"), 1u);
        std::string c = res->get_header_value("Set-Cookie");
        EXPECT_TRUE(contains(c, "HttpOnly") && contains(c, "SameSite=Strict")) << c;
        cookies = c.substr(0, c.find(';'));
    }
    httplib::Result get(const std::string& path) { return admin->Get(path, {{"Cookie", cookies}}); }
    httplib::Result postForm(const std::string& path, const std::string& form) {
        return admin->Post(path, {{"Cookie", cookies}}, form, "application/x-www-form-urlencoded");
    }
    std::string csrf() {
        auto page = get("/admin");
        auto at = page->body.find("name=\"csrf\" value=\"");
        return at == std::string::npos ? "" : page->body.substr(at + 19, 64);
    }

    std::unique_ptr<httplib::Client> admin;
    std::string cookies;
};

TEST_F(Operator, ScoresOutsideTheBoundsAreRefusedAndCounted) {
    std::string error;
    ASSERT_TRUE(config.set("board_rules", "50000 50001 0 1000 0", error)) << error;
    startConsole();
    std::string key = registerPlayer("Ava");
    for (double forged : {1000.5, -1.0, 1e9}) EXPECT_EQ(upload(key, forged)["error"], 1003) << forged;
    EXPECT_EQ(upload(key, 1000)["state"], 0);
    EXPECT_EQ(upload(key, 5, 50002)["state"], 0);  // another board has no bounds
    logIn();
    EXPECT_TRUE(contains(get("/admin")->body, "Accepted scores: 0 to 1000; uploads per player and minute: no limit"));
    EXPECT_EQ(names(call(ranksRequest(key))), std::vector<std::string>{"Ava"});
    auto m = admin->Get("/metrics", {{"Authorization", std::string("Bearer ") + kToken}});
    ASSERT_TRUE(m);
    EXPECT_TRUE(contains(m->body, "rankd_scores_refused_total 3\n")) << m->body;
}

TEST_F(Operator, UploadsPerMinuteOfOnePlayerAreLimited) {
    std::string error;
    ASSERT_TRUE(config.set("board_rules", "50000 50001 - - 3", error)) << error;
    start();
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(upload(ava, i)["state"], 0);
    EXPECT_EQ(upload(ava, 9)["error"], 10001);
    EXPECT_EQ(upload(bob, 9)["state"], 0);        // each player has their own
    EXPECT_EQ(upload(ava, 9, 50002)["state"], 0);  // and each board
    nowMs += 20000;                                // one upload back every 20 s
    EXPECT_EQ(upload(ava, 9)["state"], 0);
    EXPECT_EQ(upload(ava, 10)["error"], 10001);
}

TEST_F(Operator, MetricsCountAKnownMixOfRequests) {
    startConsole();
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    upload(ava, 5);
    upload(bob, 7);
    upload(bob, 8);
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 12001);
    EXPECT_EQ(call({{"type", 5}, {"username", "ava@kv.test"}, {"passworld", "wrong999"}})["error"], 12002);
    call(ranksRequest(ava));

    EXPECT_EQ(admin->Get("/metrics")->status, 401);
    EXPECT_EQ(admin->Get("/metrics", {{"Authorization", "Bearer wrong-token-0123456789"}})->status, 401);
    auto m = admin->Get("/metrics", {{"Authorization", std::string("Bearer ") + kToken}});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->status, 200);
    for (const char* line : {"rankd_requests_total{type=\"1\",state=\"0\"} 2\n",
                             "rankd_requests_total{type=\"3\",state=\"0\"} 3\n",
                             "rankd_requests_total{type=\"3\",state=\"1\"} 1\n",
                             "rankd_requests_total{type=\"5\",state=\"1\"} 1\n",
                             "rankd_requests_total{type=\"4\",state=\"0\"} 1\n", "rankd_errors_total{code=\"12001\"} 1\n",
                             "rankd_errors_total{code=\"12002\"} 1\n", "rankd_request_seconds_count{type=\"3\"} 4\n",
                             "rankd_request_seconds_bucket{type=\"3\",le=\"+Inf\"} 4\n", "rankd_boards 1\n",
                             "rankd_players 2\n", "rankd_rate_limited_total 0\n", "rankd_locked_out_total 0\n"}) {
        EXPECT_TRUE(contains(m->body, line)) << line << "\n" << m->body;
    }
    // Writes timed: two registrations and three uploads; the refused ones never reach the store.
    EXPECT_TRUE(contains(m->body, "rankd_commit_seconds_count 5\n")) << m->body;
}

TEST_F(Operator, TheConsoleNeedsTheTokenAndFormsNeedTheirToken) {
    startConsole();
    EXPECT_EQ(admin->Get("/admin")->status, 303);  // to the login page
    EXPECT_EQ(tryLogIn("Kim", "not-the-token-at-all")->status, 403);
    EXPECT_EQ(tryLogIn("Kim", kLeeToken)->status, 403);  // a token opens only its own operator
    EXPECT_EQ(tryLogIn("Nobody", kToken)->status, 403);
    // Neither the token nor a made-up session id stands in for a session.
    for (const std::string& c : {"kv_session=" + std::string(kToken), "kv_session=" + std::string(64, 'a'),
                                 "kv_admin=" + std::string(kToken)}) {
        EXPECT_EQ(admin->Get("/admin", {{"Cookie", c}})->status, 303) << c;
    }
    logIn();
    EXPECT_EQ(get("/admin")->status, 200);
    std::string key = registerPlayer("Ava");
    upload(key, 5);
    // A change without (or with a wrong) form token is refused and changes nothing.
    for (const std::string& form : {std::string("id=1&gameid=50000&board=50001&reason=x"),
                                    "csrf=" + std::string(64, '0') + "&id=1&gameid=50000&board=50001&reason=x"}) {
        EXPECT_EQ(postForm("/admin/remove", form)->status, 403);
    }
    EXPECT_EQ(call(ranksRequest(key))["total"], 1);
    // The players' port knows nothing of the console.
    EXPECT_EQ(client->Get("/admin")->status, 404);
    EXPECT_EQ(client->Get("/metrics")->status, 404);
}

TEST_F(Operator, FindAForgedScoreRemoveItAndSeeTheAuditEntry) {
    startConsole();
    logIn();
    std::string ava = registerPlayer("Ava"), cheat = registerPlayer("Cheat");
    upload(ava, 120);
    upload(cheat, 99999999);
    // Whatever a player stored is shown escaped.
    call({{"type", 7}, {"keyId", cheat}, {"json", "<script>alert(1)</script>"}, {"id", 1}, {"gameid", 50000}});
    auto board = get("/admin");
    ASSERT_EQ(board->status, 200);
    EXPECT_LT(board->body.find("Cheat"), board->body.find("Ava"));
    EXPECT_TRUE(contains(board->body, "99999999"));

    auto found = get("/admin/players?q=che");
    ASSERT_TRUE(contains(found->body, "/admin/player?id=2")) << found->body;
    auto page = get("/admin/player?id=2");
    EXPECT_TRUE(contains(page->body, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_FALSE(contains(page->body, "<script>alert"));

    auto res = postForm("/admin/remove", "csrf=" + csrf() + "&id=2&gameid=50000&board=50001&reason=forged+score");
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(names(call(ranksRequest(ava))), std::vector<std::string>{"Ava"});
    auto log = get("/admin/audit");
    EXPECT_TRUE(contains(log->body, "remove score")) << log->body;
    EXPECT_TRUE(contains(log->body, "forged score"));
    EXPECT_TRUE(contains(log->body, "Kim"));
}

TEST_F(Operator, AHiddenPlayerLeavesEveryBoardUntilShownAgain) {
    startConsole();
    logIn();
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    upload(ava, 5);
    upload(bob, 7);
    upload(bob, 3, 50002);
    ASSERT_EQ(postForm("/admin/hide", "csrf=" + csrf() + "&id=2&hidden=1&reason=abuse")->status, 303);
    EXPECT_EQ(names(call(ranksRequest(ava))), std::vector<std::string>{"Ava"});
    json other = call({{"type", 4}, {"keyId", ava}, {"begin", 0}, {"end", 9}, {"id", 50002}, {"gameid", 50000}});
    EXPECT_EQ(other["total"], 0);
    EXPECT_EQ(upload(bob, 50)["error"], 1003);
    EXPECT_EQ(call(ranksRequest(bob))["myRank"]["rank"], 0);
    EXPECT_TRUE(contains(get("/admin/player?id=2")->body, "hidden from all boards"));

    ASSERT_EQ(postForm("/admin/hide", "csrf=" + csrf() + "&id=2&hidden=0&reason=appeal")->status, 303);
    EXPECT_EQ(names(call(ranksRequest(ava))), (std::vector<std::string>{"Bob", "Ava"}));
    auto log = get("/admin/audit")->body;
    EXPECT_TRUE(contains(log, "hide") && contains(log, "show") && contains(log, "appeal"));
}

TEST_F(Operator, RenamingObeysTheNicknameRule) {
    startConsole();
    logIn();
    std::string key = registerPlayer("Ava");
    upload(key, 5);
    for (const char* bad : {"bad+name", "", "zzzzzzzz"}) {
        EXPECT_EQ(postForm("/admin/rename", "csrf=" + csrf() + "&id=1&name=" + bad + "&reason=r")->status, 400) << bad;
    }
    EXPECT_EQ(names(call(ranksRequest(key))), std::vector<std::string>{"Ava"});
    EXPECT_EQ(postForm("/admin/rename", "csrf=" + csrf() + "&id=1&name=Star7&reason=offensive")->status, 303);
    EXPECT_EQ(names(call(ranksRequest(key))), std::vector<std::string>{"Star7"});
    EXPECT_TRUE(contains(get("/admin/audit")->body, "rename to Star7"));
}

// The audit row that mentions `action`, as text.
std::string auditRow(const std::string& page, const std::string& action) {
    auto at = page.find(action);
    if (at == std::string::npos) return {};
    auto begin = page.rfind("<tr>", at), end = page.find("</tr>", at);
    return page.substr(begin, end - begin);
}

TEST_F(Operator, EachOperatorHasASessionOfTheirOwnUntilLogout) {
    startConsole();
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    upload(ava, 5);
    logIn("Lee", kLeeToken);
    const std::string lee = cookies, leeCsrf = csrf();
    logIn("Kim", kToken);
    const std::string kim = cookies, kimCsrf = csrf();
    // The cookie is a random id: no token in it, and a new one at every login.
    for (const std::string& c : {kim, lee}) {
        ASSERT_EQ(c.rfind("kv_session=", 0), 0u) << c;
        EXPECT_EQ(c.size(), std::string("kv_session=").size() + 64) << c;
        EXPECT_FALSE(contains(c, kToken) || contains(c, kLeeToken) || contains(c, rankd::OperatorToken::hashHex(kToken)));
    }
    EXPECT_NE(kim, lee);
    EXPECT_NE(kimCsrf, leeCsrf);
    // A form token belongs to its session.
    cookies = lee;
    EXPECT_EQ(postForm("/admin/hide", "csrf=" + kimCsrf + "&id=2&hidden=1&reason=x")->status, 403);
    EXPECT_EQ(postForm("/admin/hide", "csrf=" + leeCsrf + "&id=2&hidden=1&reason=spam")->status, 303);
    cookies = kim;
    EXPECT_EQ(postForm("/admin/remove", "csrf=" + kimCsrf + "&id=1&gameid=50000&board=50001&reason=test+score")->status,
              303);
    const std::string log = get("/admin/audit")->body;
    EXPECT_TRUE(contains(auditRow(log, "<td>remove score</td>"), "<td>Kim</td>")) << log;
    EXPECT_TRUE(contains(auditRow(log, "<td>hide</td>"), "<td>Lee</td>")) << log;

    // Logout needs the form token (no logging out from another site), then ends that session only.
    EXPECT_EQ(postForm("/admin/logout", "")->status, 403);
    EXPECT_EQ(get("/admin")->status, 200);
    auto out = postForm("/admin/logout", "csrf=" + kimCsrf);
    ASSERT_EQ(out->status, 303);
    EXPECT_TRUE(contains(out->get_header_value("Set-Cookie"), "Max-Age=0"));
    EXPECT_EQ(get("/admin")->status, 303);  // the old cookie, sent again, is nobody
    EXPECT_EQ(postForm("/admin/hide", "csrf=" + kimCsrf + "&id=2&hidden=0&reason=x")->status, 401);
    cookies = lee;
    EXPECT_EQ(get("/admin")->status, 200);
}

TEST_F(Operator, FailedLoginsLockTheirAddressForAWhile) {
    config.adminLoginFailures = 3;
    config.adminLoginSeconds = 60;
    config.trustedProxies = {"127.0.0.1"};  // so the test can speak for two addresses
    startConsole();
    auto from = [&](const std::string& address, const std::string& token) {
        return admin->Post("/admin/login", {{"X-Forwarded-For", address}}, "operator=Kim&token=" + token,
                           "application/x-www-form-urlencoded");
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(from("10.0.0.1", "wrong-token-000000000")->status, 403) << i;
    auto locked = from("10.0.0.1", kToken);  // even the right token, while locked
    EXPECT_EQ(locked->status, 429);
    EXPECT_EQ(locked->get_header_value("Retry-After"), "60");
    EXPECT_FALSE(locked->has_header("Set-Cookie"));
    EXPECT_EQ(from("10.0.0.2", kToken)->status, 303);  // another address is not held up
    nowMs += 59000;
    EXPECT_EQ(from("10.0.0.1", kToken)->status, 429);
    nowMs += 1000;
    EXPECT_EQ(from("10.0.0.1", kToken)->status, 303);
}

TEST_F(Operator, SessionsEndWhenIdleAndAfterTwelveHours) {
    startConsole();
    logIn();
    nowMs += rankd::ConsoleSessions::kIdleMs - 1000;
    EXPECT_EQ(get("/admin")->status, 200);  // each request keeps it alive
    nowMs += rankd::ConsoleSessions::kIdleMs;
    EXPECT_EQ(get("/admin")->status, 303);

    logIn();
    const std::int64_t step = rankd::ConsoleSessions::kIdleMs / 2;
    for (std::int64_t used = step; used < rankd::ConsoleSessions::kMaxAgeMs; used += step) {
        nowMs += step;
        ASSERT_EQ(get("/admin")->status, 200) << used;
    }
    nowMs += step;
    EXPECT_EQ(get("/admin")->status, 303);
}

TEST_F(Operator, TheLoginPageLoadsNoScriptAndTheScriptNeedsASession) {
    startConsole();
    auto form = admin->Get("/admin/login");
    ASSERT_EQ(form->status, 200);
    EXPECT_FALSE(contains(form->body, "<script")) << form->body;
    for (const char* path : {"/admin/console.js", "/admin/figures"}) {
        auto res = admin->Get(path);
        EXPECT_EQ(res->status, 401) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain") << path;
    }
    logIn();
    auto js = get("/admin/console.js");
    EXPECT_EQ(js->status, 200);
    EXPECT_EQ(js->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_TRUE(contains(get("/admin")->body, "<script src=\"/admin/console.js\""));
}

TEST_F(Operator, WithoutATokenThereIsNoConsole) {
    start();
    EXPECT_EQ(server->adminPort(), 0);
    std::string error;
    EXPECT_FALSE(config.set("admin_token", "short", error));
}

#ifdef KV_CONSOLE_TEST_DIR
#include "ScratchProcess.h"

// Debian's Chromium driven by Playwright (scripts/setup installs both) against a seeded board:
// login, the session cookie, a removal with its audit entry, logout, and the login throttle.
TEST_F(Operator, ABrowserFindsAndRemovesAForgedScore) {
    config.adminLoginFailures = 3;
    startConsole();
    std::string ava = registerPlayer("Ava"), cheat = registerPlayer("Cheat");
    upload(ava, 120);
    upload(cheat, 99999999);
    std::string out;
    const std::string consoleDir = KV_CONSOLE_TEST_DIR;
    std::vector<std::string> argv{"node", consoleDir + "/console.mjs", "http://127.0.0.1:" + std::to_string(server->adminPort()),
                                  "Kim", kToken};
    if (const char* shot = std::getenv("KV_CONSOLE_SCREENSHOT")) argv.push_back(shot);
    int rc = ScratchProcess::run(argv, uid_t(-1), gid_t(-1), out);
    ASSERT_EQ(rc, 0) << out << "(scripts/setup installs chromium and the npm packages)";
    EXPECT_EQ(names(call(ranksRequest(ava))), std::vector<std::string>{"Ava"});
    // The browser left the address locked; the lock runs out.
    EXPECT_EQ(tryLogIn("Kim", kToken)->status, 429);
    nowMs += config.adminLoginSeconds * 1000;
    logIn();
}
#endif
