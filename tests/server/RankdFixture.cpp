/*
 * Runs a rank server inside the test process and talks to it over HTTP as a client would. SetUp
 * prepares the config, the test may change it, and start then builds the server and a client for
 * its port. A request passes through encrypt, callRaw and decodeAnswer, all using the key and mode
 * from the shared config.
 */
#include "RankdFixture.h"

#include <cstdlib>
#include <cstring>

#include "SharedStores.h"

#include "runtime/Cipher.h"

using nlohmann::json;

void RankdFixture::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rankd-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    config.listen = "127.0.0.1";
    // Port 0 lets the system pick a free port, which start reads back from the running server.
    config.port = 0;
    config.db = (dir / "rank.db").string();
    config.log = "none";
    config.threads = 8;
    config.argonOps = 1;
    config.argonMem = 8192;
    config.rateAddrPerSec = 0;
    config.rateKeyPerSec = 0;
    config.rateAuthPerSec = 0;
    // The same tests against the shared store: KV_RANKD_TEST_STORE=postgres (KV_RANKD_TEST_REDIS=off
    // for PostgreSQL alone).
    const char* store = std::getenv("KV_RANKD_TEST_STORE");
    if (store && std::strcmp(store, "postgres") == 0) {
        const char* redis = std::getenv("KV_RANKD_TEST_REDIS");
        // Redis is left out only when the variable is exactly "off"; unset or any other value
        // keeps it in.
        useSharedStores(!(redis && std::strcmp(redis, "off") == 0));
    }
}

void RankdFixture::useSharedStores(bool withRedis) {
    auto& stores = SharedStores::instance();
    ASSERT_TRUE(stores.ok()) << stores.error();
    stores.reset();
    stores.use(config, withRedis);
    // A shared build machine can be slow to answer; the tests check answers, not speed.
    config.dbBusyMs = 5000;
}

void RankdFixture::TearDown() {
    // The server goes before its directory is removed, since its database file lives there. The
    // error_code overload keeps a failed removal from throwing.
    client.reset();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void RankdFixture::start() {
    // The server calls this clock while it runs, so a test moves time by storing into nowMs. The
    // value is atomic because the test and the server's threads can touch it at once.
    server = std::make_unique<rankd::RankServer>(config, [this] { return nowMs.load(); });
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(30);
}

// The config, directory and clock carry over, so the new server opens the same data. The client is
// rebuilt because port 0 may yield a different port.
void RankdFixture::restart() {
    client.reset();
    server.reset();
    start();
}

std::string RankdFixture::encrypt(const json& request) {
    auto c = rt::Cipher::encrypt(rt::Cipher::Algo::DES, request.dump(), config.protocolKey, config.protocolMode);
    EXPECT_TRUE(c.has_value());
    return c.value_or("");
}

json RankdFixture::decodeAnswer(const std::string& body) {
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, body, config.protocolKey, config.protocolMode);
    if (!plain) {
        // Records a failure without ending the test, and the caller gets a null json.
        ADD_FAILURE() << "answer does not decrypt: " << body;
        return json();
    }
    return json::parse(*plain);
}

json RankdFixture::call(const json& request) { return callRaw(encrypt(request)); }

json RankdFixture::callRaw(const std::string& content) {
    auto res = client->Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", content}});
    if (!res || res->status != 200) {
        ADD_FAILURE() << "HTTP failure";
        return json();
    }
    // Checked on the body as sent, before decryption: the encrypted text must be one line without
    // backslashes.
    EXPECT_EQ(res->body.find('\n'), std::string::npos);
    EXPECT_EQ(res->body.find('\\'), std::string::npos);
    return decodeAnswer(res->body);
}

httplib::Result RankdFixture::postRaw(const std::string& body, const std::string& type) {
    return client->Post(rankd::RankServer::kEndpoint, body, type.c_str());
}

std::string RankdFixture::registerPlayer(const std::string& name) {
    json a = call({{"type", 1}, {"username", name + "@kv.test"}, {"passworld", "pass1234"}, {"playername", name}});
    // An answer without a state reads as -1 and so counts as a failed registration.
    EXPECT_EQ(a.value("state", -1), 0) << a.dump();
    return a.value("Kid", "");
}

json RankdFixture::upload(const std::string& key, double score, int board, bool override) {
    return call({{"type", 3},
                 {"keyId", key},
                 {"score", score},
                 {"rankType", 1},
                 {"id", board},
                 {"override", override},
                 {"gameid", 50000},
                 {"requestTime", 1}});
}
