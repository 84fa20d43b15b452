// The static folder of kelvanto-rankd over real loopback HTTP: files inside it, nothing outside.
#include <filesystem>
#include <fstream>

#include "RankdFixture.h"
#include "StaticFiles.h"

namespace fs = std::filesystem;

namespace {

// Fixture with a static folder and a private one beside it. SetUp fills both and sets the config
// but starts no server, so a test can still add files or change settings before start().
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
        // The eight signature bytes and "rest" make 12 bytes, the size expected when the file is
        // read back; they include a line break and non-text bytes that must arrive unchanged.
        write(root / "ads" / "gdt" / "full.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
        write(root / "photo.JPG", "jpeg bytes");
        write(root / "notes.bin", "x");
        write(root / ".hidden", "secret");
        write(outside / "secret.txt", "not for the world");
        // Two links lead out of the folder, one to a file and one to a directory, and must be
        // refused. The third points to a file inside and must be served.
        fs::create_symlink(outside / "secret.txt", root / "leak.txt");
        fs::create_symlink(outside, root / "leakdir");
        fs::create_symlink(root / "params.json", root / "alias.json");
        config.staticDir = root.string();
        // Larger than each file written here; the size test adds one of 65 bytes, just over the
        // limit.
        config.staticMaxBytes = 64;
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when the call returns.
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    // A request without any answer gives -1, which matches no expected status.
    std::pair<int, std::string> get(const std::string& path) {
        auto r = client->Get(path);
        return r ? std::pair{r->status, r->body} : std::pair{-1, std::string()};
    }
};

// The type follows the extension regardless of case, as photo.JPG shows, and an extension without
// a type of its own is sent as plain bytes.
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

// Paths that leave the folder or are not plain get 403, while missing files and directories get
// 404. In "/static//etc/passwd" the part after the prefix is itself an absolute path, which would
// replace the root if simply joined to it, and "%2e%2e" is ".." once decoded.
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
        // Checked besides the status, so that a refusal carrying the file's content would fail
        // too.
        EXPECT_EQ(body.find("not for the world"), std::string::npos) << c.path;
    }
}

TEST_F(StaticFilesTest, GetOnlyAndASizeCap) {
    write(root / "big.png", std::string(65, 'x'));
    start();
    // Too large answers 403, not the 404 of a missing file.
    EXPECT_EQ(get("/static/big.png").first, 403);
    auto post = client->Post("/static/params.json", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    // The protocol endpoint and health stay as they were.
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// An empty setting turns the static paths off, so they answer 404. A folder that does not exist
// makes start() return false, with the name of the setting in the error.
TEST_F(StaticFilesTest, OffWithoutTheSettingAndABadFolderStopsTheStart) {
    config.staticDir.clear();
    start();
    EXPECT_EQ(get("/static/params.json").first, 404);
    server.reset();
    config.staticDir = (dir / "nowhere").string();
    rankd::RankServer bad(config, [this] { return nowMs.load(); });
    std::string error;
    EXPECT_FALSE(bad.start(error));
    EXPECT_NE(error.find("static_dir"), std::string::npos) << error;
}

// Needs no server, hence no fixture. A size limit of zero is refused just like one that is not a
// number.
TEST(StaticFilesConfig, SettingsParse) {
    rankd::RankConfig c;
    std::string error;
    EXPECT_TRUE(c.set("static_dir", "/srv/kv", error));
    EXPECT_EQ(c.staticDir, "/srv/kv");
    EXPECT_TRUE(c.set("static_max_bytes", "1024", error));
    EXPECT_EQ(c.staticMaxBytes, 1024u);
    EXPECT_FALSE(c.set("static_max_bytes", "0", error));
    EXPECT_FALSE(c.set("static_max_bytes", "lots", error));
}

}  // namespace
