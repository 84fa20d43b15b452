// The static folder of kelvanto-rankd over real loopback HTTP: files inside it, nothing outside.
#include <filesystem>
#include <fstream>

#include "RankdFixture.h"
#include "StaticFiles.h"

namespace fs = std::filesystem;

namespace {

// Builds the tree that the tests request over HTTP: files of several types under static, a text
// file in the sibling folder private, and three symlinks, two leading out and one staying inside.
// SetUp only writes files and fills config. Each test calls start() itself, so it can add files or
// change settings before the server reads them.
class StaticFilesTest : public RankdFixture {
protected:
    fs::path root, outside;
    void SetUp() override {
        RankdFixture::SetUp();
        root = dir / "static";
        outside = dir / "private";
        fs::create_directories(root / "ads" / "gdt");
        fs::create_directories(outside);
        write(root / "params.json", R"({"isShowAd":"true"})");
        // The length is explicit: 8 signature bytes plus the 4 of "rest" make the 12 that the type
        // test expects back.
        write(root / "ads" / "gdt" / "full.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
        // The upper-case extension checks that the type is found whatever the case of the name.
        write(root / "photo.JPG", "jpeg bytes");
        write(root / "notes.bin", "x");
        write(root / ".hidden", "secret");
        // This text is the marker that the refusal tests search for in response bodies.
        write(outside / "secret.txt", "not for the world");
        fs::create_symlink(outside / "secret.txt", root / "leak.txt");
        fs::create_symlink(outside, root / "leakdir");
        fs::create_symlink(root / "params.json", root / "alias.json");
        config.staticDir = root.string();
        // Small enough to exceed with a tiny file; the files written above all stay below it.
        config.staticMaxBytes = 64;
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // this returns.
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    std::pair<int, std::string> get(const std::string& path) {
        auto r = client->Get(path);
        // A request without a response becomes status -1, which matches no expected status, so the
        // test fails there instead of dereferencing an empty result.
        return r ? std::pair{r->status, r->body} : std::pair{-1, std::string()};
    }
};

TEST_F(StaticFilesTest, ServesFilesWithTheirTypes) {
    start();
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {{"/static/params.json", "application/json"},
                 {"/static/ads/gdt/full.png", "image/png"},
                 {"/static/photo.JPG", "image/jpeg"},
                 {"/static/notes.bin", "application/octet-stream"},
                 {"/static/alias.json", "application/json"}};  // a symlink that stays inside
    for (const auto& c : cases) {
        auto r = client->Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, 200) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
    }
    EXPECT_EQ(get("/static/params.json").second, R"({"isShowAd":"true"})");
    EXPECT_EQ(get("/static/ads/gdt/full.png").second.size(), 12u);
}

// Two kinds of refusal are kept apart. A path that climbs out, follows a link out, names a hidden
// file, or holds a dot segment, an empty segment or a backslash gets 403, even
// "/static/./params.json", which would resolve to a real file. A missing file or a folder gets
// 404, so folders are never listed.
TEST_F(StaticFilesTest, RefusesEverythingThatLeavesTheFolderOrIsNotPlain) {
    start();
    struct Case {
        const char* path;
        int status;
    } cases[] = {
        {"/static/../private/secret.txt", 403}, {"/static/ads/../../private/secret.txt", 403},
        {"/static//etc/passwd", 403},           {"/static/%2e%2e/private/secret.txt", 403},
        {"/static/leak.txt", 403},              {"/static/leakdir/secret.txt", 403},
        {"/static/.hidden", 403},               {"/static/./params.json", 403},
        {"/static/ads\\gdt\\full.png", 403},    {"/static/missing.png", 404},
        {"/static/ads", 404},                   {"/static/ads/", 404},
        {"/static/", 404},
    };
    for (const auto& c : cases) {
        auto [status, body] = get(c.path);
        EXPECT_EQ(status, c.status) << c.path;
        // Checked besides the status, since a response with the right code could still carry the
        // file's text.
        EXPECT_EQ(body.find("not for the world"), std::string::npos) << c.path;
    }
}

TEST_F(StaticFilesTest, GetOnlyAndASizeCap) {
    // One byte over the cap of 64 set in SetUp.
    write(root / "big.png", std::string(65, 'x'));
    start();
    EXPECT_EQ(get("/static/big.png").first, 403);
    auto post = client->Post("/static/params.json", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    // The protocol endpoint and health stay as they were.
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(StaticFilesTest, OffWithoutTheSettingAndABadFolderStopsTheStart) {
    config.staticDir.clear();
    start();
    EXPECT_EQ(get("/static/params.json").first, 404);
    // The first server is destroyed before config changes and a second one is built from it.
    server.reset();
    config.staticDir = (dir / "nowhere").string();
    rankd::RankServer bad(config, [this] { return nowMs.load(); });
    std::string error;
    // A bad folder is reported by start() returning false with a message that names the setting,
    // not by 404s later on.
    EXPECT_FALSE(bad.start(error));
    EXPECT_NE(error.find("static_dir"), std::string::npos) << error;
}

// The browser app's folder: its page at /play/, its files with the types browsers insist on, the
// gzip copy for a client that accepts it, and the same refusals as the operator's folder.
class PageFilesTest : public StaticFilesTest {
protected:
    fs::path site;
    void SetUp() override {
        // The base goes first: it creates `outside`, which the links below point to. It also
        // leaves staticDir set, so these tests run with both folders configured.
        StaticFilesTest::SetUp();
        site = dir / "site";
        fs::create_directories(site);
        write(site / "index.html", "<!doctype html>page");
        // The .gz files hold plain text that differs from the originals, so the body alone shows
        // which of the two was sent.
        write(site / "index.html.gz", "gz of the page");
        write(site / "kelvanto.js", "var Module;");
        // The first byte is null, so without the explicit length the string would be empty.
        write(site / "kelvanto.wasm", std::string("\0asm\1\0\0\0", 8));
        write(site / "kelvanto.data", std::string(100, 'd'));
        write(site / "kelvanto.data.gz", "small");
        write(site / "build.ninja", "not for the world");
        fs::create_symlink(outside / "secret.txt", site / "leak.js");
        // A gzip copy that leads outside: the server must ignore it and send kelvanto.js itself.
        fs::create_symlink(outside / "secret.txt", site / "kelvanto.js.gz");
        config.webDir = site.string();
        config.webMaxBytes = 1000;
    }
    httplib::Result getWith(const std::string& path, const char* acceptEncoding) {
        httplib::Headers h;
        // A null pointer sends no Accept-Encoding set by the test, which differs from sending an
        // empty one.
        if (acceptEncoding) h.emplace("Accept-Encoding", acceptEncoding);
        client->set_decompress(false);  // the bytes as sent
        return client->Get(path, h);
    }
};

// Sizes are the lengths of the strings written in SetUp: "<!doctype html>page" is 15 + 4 = 19
// bytes. No gzip is requested, so although index.html and kelvanto.data have copies, the originals
// must arrive without a Content-Encoding.
TEST_F(PageFilesTest, ServesThePageAndItsFilesWithTypesAndSizes) {
    start();
    struct Case {
        const char* path;
        const char* type;
        std::size_t size;
    } cases[] = {{"/play/", "text/html; charset=utf-8", 19},
                 {"/play/index.html", "text/html; charset=utf-8", 19},
                 {"/play/kelvanto.js", "text/javascript; charset=utf-8", 11},
                 {"/play/kelvanto.wasm", "application/wasm", 8},
                 {"/play/kelvanto.data", "application/octet-stream", 100}};
    for (const auto& c : cases) {
        auto r = getWith(c.path, nullptr);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, 200) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Length"), std::to_string(c.size)) << c.path;
        EXPECT_EQ(r->body.size(), c.size) << c.path;
        EXPECT_FALSE(r->has_header("Content-Encoding")) << c.path;
    }
    // httplib does not follow redirects unless told to, so the 302 itself can be checked. The
    // slash at the end matters to a browser: from "/play" a relative "kelvanto.js" would resolve
    // to "/kelvanto.js".
    for (const char* path : {"/", "/play"}) {
        auto r = getWith(path, nullptr);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 302) << path;
        EXPECT_EQ(r->get_header_value("Location"), "/play/") << path;
    }
    // The leaderboard shares the origin.
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// The header is parsed, not searched for a word: the coding name matches in any case, "*" includes
// gzip, and "gzip;q=0" mentions gzip but forbids it.
TEST_F(PageFilesTest, SendsTheGzipCopyOnlyToClientsThatAcceptIt) {
    start();
    struct Case {
        const char* path;
        const char* accept;
        bool gzip;
        const char* body;
    } cases[] = {{"/play/", "gzip, deflate, br", true, "gz of the page"},
                 {"/play/index.html", "br;q=1.0, GZIP;q=0.5", true, "gz of the page"},
                 {"/play/index.html", "*", true, "gz of the page"},
                 {"/play/index.html", "gzip;q=0", false, "<!doctype html>page"},
                 {"/play/index.html", "br, deflate", false, "<!doctype html>page"},
                 {"/play/index.html", nullptr, false, "<!doctype html>page"},
                 // No copy, or a copy that leads outside the folder: the file itself.
                 {"/play/kelvanto.wasm", "gzip", false, nullptr},
                 {"/play/kelvanto.js", "gzip", false, "var Module;"}};
    for (const auto& c : cases) {
        auto r = getWith(c.path, c.accept);
        const std::string what = std::string(c.path) + " / " + (c.accept ? c.accept : "none");
        ASSERT_TRUE(r) << what;
        EXPECT_EQ(r->status, 200) << what;
        // A missing header reads as an empty string, so this one check also proves that plain
        // answers carry no encoding.
        EXPECT_EQ(r->get_header_value("Content-Encoding"), c.gzip ? "gzip" : "") << what;
        // Expected on plain answers too, because a cache must know that the same URL can give
        // another body to another client.
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << what;
        // Null for the wasm file: its body starts with a null byte, which a comparison with a C
        // string cannot get past.
        if (c.body) {
            EXPECT_EQ(r->body, c.body) << what;
        }
    }
}

// Existing files that are not part of the page, such as build.ninja or the .gz copy asked for by
// name, look missing (404). Links out, climbing paths and files over the cap get 403.
// "/playground" shows that the route matches the whole segment, not the prefix "/play".
TEST_F(PageFilesTest, RefusesWhatIsNotThePagesOwn) {
    // One byte over webMaxBytes.
    write(site / "huge.data", std::string(1001, 'x'));
    start();
    struct Case {
        const char* path;
        int status;
    } cases[] = {{"/play/build.ninja", 404},         {"/play/index.html.gz", 404},
                 {"/play/leak.js", 403},             {"/play/../private/secret.txt", 403},
                 {"/play/%2e%2e/private/secret.txt", 403}, {"/play/huge.data", 403},
                 {"/play/missing.js", 404},          {"/playground", 404}};
    for (const auto& c : cases) {
        auto r = getWith(c.path, "gzip");
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->body.find("not for the world"), std::string::npos) << c.path;
    }
    auto post = client->Post("/play/index.html", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

TEST_F(PageFilesTest, OffWithoutTheSettingAndABadFolderStopsTheStart) {
    config.webDir.clear();
    start();
    EXPECT_EQ(getWith("/play/", nullptr)->status, 404);
    // The redirect from "/" belongs to the page folder and goes away with it.
    EXPECT_EQ(getWith("/", nullptr)->status, 404);
    server.reset();
    config.webDir = (dir / "nowhere").string();
    rankd::RankServer bad(config, [this] { return nowMs.load(); });
    std::string error;
    EXPECT_FALSE(bad.start(error));
    // staticDir is still valid here, so the message has to name web_dir, the setting at fault.
    EXPECT_NE(error.find("web_dir"), std::string::npos) << error;
}

TEST(StaticFilesConfig, SettingsParse) {
    rankd::RankConfig c;
    std::string error;
    EXPECT_TRUE(c.set("static_dir", "/srv/kv", error));
    EXPECT_EQ(c.staticDir, "/srv/kv");
    EXPECT_TRUE(c.set("static_max_bytes", "1024", error));
    EXPECT_EQ(c.staticMaxBytes, 1024u);
    // Zero and text that is not a number are refused through the return value; a cap of 0 would
    // leave no room for any content.
    EXPECT_FALSE(c.set("static_max_bytes", "0", error));
    EXPECT_FALSE(c.set("static_max_bytes", "lots", error));
    EXPECT_TRUE(c.set("web_dir", "/srv/kv/site", error));
    EXPECT_EQ(c.webDir, "/srv/kv/site");
    EXPECT_TRUE(c.set("web_max_bytes", "2048", error));
    EXPECT_EQ(c.webMaxBytes, 2048u);
    EXPECT_FALSE(c.set("web_max_bytes", "0", error));
    // The first entry is the program name, so the count of 3 covers one option and its value.
    const char* argv[] = {"kelvanto-rankd", "--web", "/srv/site"};
    rankd::RankConfig fromArgs;
    EXPECT_EQ(rankd::RankConfig::parseArgs(3, argv, fromArgs, error), rankd::RankConfig::Args::Run) << error;
    EXPECT_EQ(fromArgs.webDir, "/srv/site");
}

}  // namespace
