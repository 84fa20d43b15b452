// The shipped encrypted files, the data tool, the configuration and game-list readers, getString.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "runtime/Cipher.h"
#include "shell/GameConst.h"
#include "shell/util/LangUtil.h"
#include "core/Single.h"
#include "shell/vo/GameVO.h"

using namespace shell;

namespace {

// A file that cannot be opened reads as an empty string, not as an error, so callers compare
// contents or check them first.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// No runtime is started here: each test calls the readers directly on text or parsed XML. They
// write to process-wide state, which TearDown has to undo.
struct DataFiles : ::testing::Test {
    // GameVO goes with the singletons, but the GameConst values are statics and need their own
    // reset. Without it a changed DEBUG_MODE or directory root would leak into the next test.
    void TearDown() override {
        core::Singletons::releaseAll();
        GameConst::resetDefaults();
    }
    // EXPECT is used because ASSERT needs a function returning void. Nodes belong to the document,
    // so callers keep the result in a variable while they read its elements.
    pugi::xml_document parse(const std::string& xml) {
        pugi::xml_document d;
        EXPECT_TRUE(d.load_string(xml.c_str()));
        return d;
    }
};

}  // namespace

TEST_F(DataFiles, ShippedFilesDecryptWithTheDataKeyAndHoldSevenGames) {
    auto config = rt::Cipher::decrypt(rt::Cipher::Algo::AES, slurp(KV_TEST_GEN_DIR "/lib1/c.config"), KV_TEST_PRIVATE_KET);
    ASSERT_TRUE(config);
    EXPECT_EQ(*config, slurp(KV_TEST_DATA_SRC "/config.xml"));

    auto list = rt::Cipher::decrypt(rt::Cipher::Algo::AES, slurp(KV_TEST_GEN_DIR "/lib1/data/data.word"), KV_TEST_PRIVATE_KET);
    ASSERT_TRUE(list);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(list->c_str()));
    GameVO::I().readGameList(doc.document_element(), GameConst::GAME_TYPE);
    // Seven entries, plus a non-empty name under each id from 1 to 7, leave no room for any other
    // id.
    ASSERT_EQ(GameVO::I().playList[1].size(), 7u);
    for (int id = 1; id <= 7; ++id) EXPECT_FALSE(GameVO::I().playList[1][id].name.empty()) << id;
    EXPECT_TRUE(GameVO::I().appName && !GameVO::I().appName->empty());
    EXPECT_FALSE(GameConst::PRIVATE_KET().empty());
    // The files above were decrypted with the build's key. The key compiled into GameConst must
    // equal it, or the program could not open its own data.
    EXPECT_EQ(GameConst::PRIVATE_KET(), KV_TEST_PRIVATE_KET);
}

// The tool runs as a separate process, and its exit status and output files are what count.
TEST_F(DataFiles, ToolRoundTripsAndRefusesAWrongKey) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = fs::temp_directory_path() / ("kv_datacrypt_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto plain = dir / "p.xml", enc = dir / "p.word", back = dir / "back.xml";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(plain) << "<r><debugMode value=\"1\"/></r>";
    // The tool's own messages are kept so a failure under load says what the tool saw.
    auto err = dir / "err.txt";
    // The key travels in the environment, not in the arguments. The result is the raw status of
    // std::system, so callers only compare it with zero. Each call overwrites err.txt.
    auto run = [&err](const std::string& key, const std::string& args) {
        std::string cmd = "KV_PRIVATE_KET='" + key + "' '" KV_TEST_DATACRYPT "' " + args + " 2>'" + err.string() + "'";
        int rc = std::system(cmd.c_str());
        if (rc != 0) std::cerr << "datacrypt " << args << " -> " << rc << ": " << slurp(err.string()) << "\n";
        return rc;
    };
    ASSERT_EQ(run("abcdefghijklmnopqrstuvwx", "encrypt --in " + plain.string() + " --out " + enc.string()), 0);
    EXPECT_EQ(slurp(enc.string()).find("debugMode"), std::string::npos);
    ASSERT_EQ(run("abcdefghijklmnopqrstuvwx", "decrypt --in " + enc.string() + " --out " + back.string()), 0);
    EXPECT_EQ(slurp(back.string()), slurp(plain.string()));
    // DES is selected by --type and needs its own key.
    ASSERT_EQ(run("abcdefgh", "encrypt --type des --in " + plain.string() + " --out " + enc.string()), 0);
    // Decrypting with the library instead of the tool shows that both agree on the file format.
    auto des = rt::Cipher::decrypt(rt::Cipher::Algo::DES, slurp(enc.string()), "abcdefgh");
    ASSERT_TRUE(des);
    EXPECT_EQ(*des, slurp(plain.string()));
    // The DES step overwrote this file. It is written again with AES so that the next refusal
    // comes from the key and not from the cipher.
    ASSERT_EQ(run("abcdefghijklmnopqrstuvwx", "encrypt --in " + plain.string() + " --out " + enc.string()), 0);
    EXPECT_NE(run("xxxxxxxxxxxxxxxxxxxxxxxx", "decrypt --in " + enc.string() + " --out " + back.string()), 0);
    fs::remove_all(dir);
}

TEST_F(DataFiles, DebugModeFromTheConfiguration) {
    struct Case {
        const char* xml;
        bool debug;
    } cases[] = {
        {"<c><debugMode value=\"1\"/></c>", true},
        {"<c><debugMode value=\"7\"/></c>", true},
        {"<c><debugMode value=\"0\"/></c>", false},
        {"<c><debugMode/></c>", false},
        {"<c><other value=\"1\"/></c>", false},
        {"<c><debugMode value=\"abc\"/></c>", false},
    };
    for (auto& c : cases) {
        // Start from the opposite of the expected value, so that a reader that leaves the flag
        // alone fails. For "abc" the flag starts true and must become false.
        GameConst::DEBUG_MODE = !c.debug;
        auto d = parse(c.xml);
        GameConst::readConfig(d.document_element());
        EXPECT_EQ(GameConst::DEBUG_MODE, c.debug) << c.xml;
    }
}

// Of three entries one survives: game 4 has type 2 and is dropped, and the second game 3 replaces
// the first in name, subject and address.
TEST_F(DataFiles, GameListKeepsTypeOneAndTheLaterOfTwoEqualIds) {
    auto d = parse(R"(<g><app appName="乐园"/>
        <play gameType="1" gameID="3" gameName="旧" gameUrl="a/"/>
        <play gameType="2" gameID="4" gameName="别的" gameUrl="b/"/>
        <play gameType="1" gameID="3" gameName="新" subject="2" gameUrl="c/"/></g>)");
    GameVO::I().readGameList(d.document_element(), 1);
    auto& list = GameVO::I().playList;
    // One key only: the skipped type 2 must not leave an empty group behind.
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[1].size(), 1u);
    EXPECT_EQ(list[1][3].name, "新");
    EXPECT_EQ(list[1][3].subject, 2);
    EXPECT_EQ(list[1][3].url, "c/");
    EXPECT_EQ(*GameVO::I().appName, "乐园");
    GameVO::I().curGameID = 3;
    ASSERT_NE(GameVO::I().playVO(), nullptr);
    EXPECT_EQ(GameVO::I().playVO()->name, "新");
    // Game 4 stood in the XML but was filtered out, so the lookup gives null and not a blank
    // entry.
    GameVO::I().curGameID = 4;
    EXPECT_EQ(GameVO::I().playVO(), nullptr);
}

TEST_F(DataFiles, GameListOfAnotherTypeOnlyLeavesTheListEmptyAndSubjectDefaultsToZero) {
    auto d = parse(R"(<g><play gameType="2" gameID="1" gameName="x" gameUrl="u"/></g>)");
    GameVO::I().readGameList(d.document_element(), 1);
    EXPECT_TRUE(GameVO::I().playList.empty());
    auto p = parse(R"(<play gameType="1" gameID="5" gameName="y" gameUrl="v"/>)");
    EXPECT_EQ(PlayVO::parse(p.document_element()).subject, 0);
}

TEST_F(DataFiles, DirRootRecomputesItsSubdirectories) {
    // The root brings its own trailing slash; the subdirectory names are simply appended to it.
    GameConst::setDIR_ROOT("job/lib1/");
    EXPECT_EQ(GameConst::DIR_DATA(), "job/lib1/data/");
    EXPECT_EQ(GameConst::DIR_QUE(), "job/lib1/que/");
}

TEST(LangUtilTest, GetString) {
    EXPECT_EQ(LangUtil::getString(LangUtil::SHARE, {"Kelvanto", "成语打地鼠", "120"}),
              "嘿嘿，我在《Kelvanto-成语打地鼠》中获得120分，谁比我厉害呢？");
    // A null argument is replaced by nothing, while the text around it stays.
    EXPECT_EQ(LangUtil::getString("{0}-{1}", {"a", std::nullopt}), "a-");
    // A placeholder may repeat, and one without an argument stays as written: with "x" alone, {2}
    // is left in place. Naming the vector type selects the list form, not the single-value form
    // used below.
    EXPECT_EQ(LangUtil::getString("{0}{0}{2}", std::vector<std::optional<std::string>>{"x"}), "xx{2}");
    EXPECT_EQ(LangUtil::getString("<{0}>", std::optional<std::string>("solo")), "<solo>");
}
