// The library over a folder of modules: deferring reads a game's module (every symbol carrying its
// name as prefix) only when one of its symbols is first asked for; everything else is read at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"

namespace fs = std::filesystem;

namespace {

std::string module(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"https://kelvanto.app/art\">\n" + body + "\n</svg>\n";
}
const std::string BROKEN = "<rect width=\"4\" height=\"4\">\n</g>";  // an element left open

class ArtFolder : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kv_artlib_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write("shell.svg", "<g kv:symbol=\"ui_box\"><rect width=\"10\" height=\"10\"/></g>");
        // The game's piece uses the shell's box: resolved when the game's module is read.
        write("game.svg", "<g kv:symbol=\"game.piece\"><use href=\"#ui_box\" kv:name=\"box\"/></g>"
                          "<g kv:symbol=\"game.scene\"><rect width=\"5\" height=\"5\"/></g>");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& body) { std::ofstream(dir / name) << module(body); }
};

}  // namespace

TEST_F(ArtFolder, AGamesModuleIsReadWhenOneOfItsSymbolsIsFirstAskedFor) {
    write("broken.svg", "<g kv:symbol=\"broken.a\">" + BROKEN);
    rt::ArtLibrary art;
    EXPECT_EQ(art.loadDirectory(dir.string(), true), 3);
    EXPECT_TRUE(art.errors().empty()) << "the broken game's module was read at the start";
    ASSERT_TRUE(art.has("game.piece"));
    auto piece = art.find("game.piece");
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece->children.size(), 1u);
    EXPECT_EQ(piece->children[0].target.lock(), art.find("ui_box"));
    EXPECT_EQ(art.symbolsOf("game").size(), 2u);
    EXPECT_FALSE(art.find("broken.a"));  // asked for: read, reported, nothing loaded
    ASSERT_EQ(art.errors().size(), 1u);
    EXPECT_NE(art.errors()[0].find("broken.svg"), std::string::npos);
    EXPECT_FALSE(art.find("broken.a"));
    EXPECT_EQ(art.errors().size(), 1u);  // read once
}

// The shipped art: each game's module waits for its game.
TEST(ArtLibrary, TheGamesArtIsDeferred) {
    rt::ArtLibrary art;
    art.loadDirectory(std::string(KV_ART_TEST_ASSETS) + "/art", true);
    const std::vector<std::string> games = {"bopkin", "clawbee", "numbrel", "oraku", "shellop", "skyvek", "zoomra"};
    auto deferred = art.deferredModules();
    for (const auto& g : games) EXPECT_NE(std::find(deferred.begin(), deferred.end(), g), deferred.end()) << g;
    EXPECT_TRUE(art.has("ui_map1"));
    EXPECT_TRUE(art.errors().empty());
}

TEST_F(ArtFolder, ModulesWithOtherSymbolsAndLoadsWithoutDeferringAreReadAtOnce) {
    // A symbol without the module's prefix (or none at all): read at the start, as without deferring.
    write("mixed.svg", "<g kv:symbol=\"mixed.a\"><rect width=\"1\" height=\"1\"/></g><g kv:symbol=\"b_\">" + BROKEN);
    {
        rt::ArtLibrary art;
        art.loadDirectory(dir.string(), true);
        EXPECT_EQ(art.errors().size(), 1u);
    }
    write("mixed.svg", "<g kv:symbol=\"mixed.a\">" + BROKEN);
    rt::ArtLibrary art;
    art.loadDirectory(dir.string(), false);
    EXPECT_EQ(art.errors().size(), 1u);
    EXPECT_TRUE(art.has("game.scene"));
}
