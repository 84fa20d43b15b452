/*
 * Checks how settings for the ranking server are read from the command line, from a config file
 * and one at a time through set(). The parse() helper adds the program name and hands the
 * arguments to parseArgs(), which fills a RankConfig and answers Run, Help or Error. The tests
 * then compare single fields, or expect a refusal together with a reason in the error string. Only
 * the first test needs a real file, which it writes to a temporary directory and removes at the
 * end.
 */
#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "RankConfig.h"

using rankd::RankConfig;

namespace {
// Takes the list by value, so the program name can go in front, where argv[0] belongs, without
// changing the caller's list. The strings themselves are not copied and must outlive the call.
RankConfig::Args parse(std::vector<const char*> args, RankConfig& c, std::string& error) {
    args.insert(args.begin(), "kelvanto-rankd");
    return RankConfig::parseArgs(static_cast<int>(args.size()), args.data(), c, error);
}
}  // namespace

TEST(RankConfig, CommandLineWinsOverTheFile) {
    // A directory of its own: the test may run in several build trees at once.
    std::string tmpl = (std::filesystem::temp_directory_path() / "rankd-config-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so dir may only be taken from tmpl
    // afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    auto path = dir / "rankd.conf";
    {
        // The inner block closes the stream, so the text is on disk before parseArgs reads the
        // file.
        std::ofstream f(path);
        f << "# a comment\nport = 9000\ndb = from-file.db\nmax_rows = 30\n"
             "achievement = 50001 50000 10 5 1 Ten Moles | mole\n";
    }
    RankConfig c;
    std::string error;
    ASSERT_EQ(parse({"--config", path.c_str(), "--port", "0", "--listen", "0.0.0.0"}, c, error),
              RankConfig::Args::Run)
        << error;
    EXPECT_EQ(c.port, 0);
    EXPECT_EQ(c.listen, "0.0.0.0");
    EXPECT_EQ(c.db, "from-file.db");
    EXPECT_EQ(c.maxRows, 30);
    ASSERT_EQ(c.achievements.size(), 1u);
    EXPECT_EQ(c.achievements[0].name, "Ten Moles");
    EXPECT_EQ(c.achievements[0].exData, "mole");
    EXPECT_EQ(c.achievements[0].maxPoint, 10);
    std::filesystem::remove_all(dir);
}

TEST(RankConfig, BadInputIsRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        RankConfig::Args result;
    } cases[] = {
        {{"--help"}, RankConfig::Args::Help},
        {{"--port", "70000"}, RankConfig::Args::Error},
        {{"--port"}, RankConfig::Args::Error},
        {{"--port", "12x"}, RankConfig::Args::Error},
        {{"--bogus"}, RankConfig::Args::Error},
        {{"--config", "/nonexistent/rankd.conf"}, RankConfig::Args::Error},
        {{"--db", "x.db", "--port", "0"}, RankConfig::Args::Run},
    };
    for (const auto& c : cases) {
        RankConfig config;
        std::string error;
        EXPECT_EQ(parse(c.args, config, error), c.result) << (c.args.empty() ? "" : c.args[0]);
        // Help and Run are checked by their result alone; an Error must also say why.
        if (c.result == RankConfig::Args::Error) {
            EXPECT_FALSE(error.empty());
        }
    }
    RankConfig config;
    std::string error;
    EXPECT_FALSE(config.set("achievement", "1 2 0 5 1 Zero max", error));
    EXPECT_FALSE(config.set("nonsense", "1", error));
    EXPECT_TRUE(config.set("rate_key_per_sec", "0", error));
}

TEST(RankConfig, SharedStoreSettings) {
    RankConfig c;
    std::string error;
    EXPECT_EQ(c.store, "sqlite");
    ASSERT_TRUE(c.set("store", "postgres", error)) << error;
    ASSERT_TRUE(c.set("pg", "host=127.0.0.1 dbname=kv", error)) << error;
    ASSERT_TRUE(c.set("redis", "127.0.0.1:6380", error)) << error;
    ASSERT_TRUE(c.set("trusted_proxy", "10.0.0.2 10.0.0.3", error)) << error;
    EXPECT_EQ(c.store, "postgres");
    EXPECT_EQ(c.pg, "host=127.0.0.1 dbname=kv");
    EXPECT_EQ(c.redis, "127.0.0.1:6380");
    EXPECT_EQ(c.trustedProxies, (std::set<std::string>{"10.0.0.2", "10.0.0.3"}));
    // Ports 0 and 99999 lie outside 1 to 65535.
    for (auto [key, value] : {std::pair{"store", "mysql"}, {"redis", "nohost"}, {"redis", "h:0"}, {"redis", "h:99999"},
                              {"pg_connections", "0"}, {"trusted_proxy", ""}}) {
        EXPECT_FALSE(c.set(key, value, error)) << key << " = " << value;
    }
}

TEST(RankConfig, OperatorsAreNamedWithTheirTokensHash) {
    RankConfig c;
    std::string error;
    const std::string hash(64, 'b');
    EXPECT_FALSE(c.consoleOn());
    ASSERT_TRUE(c.set("operator", "Kim " + hash, error)) << error;
    ASSERT_TRUE(c.set("operator", "lee.ops " + std::string(64, 'C'), error)) << error;
    EXPECT_TRUE(c.consoleOn());
    EXPECT_EQ(c.operators.at("Kim"), hash);
    for (const std::string& bad : {"Kim " + hash,  // listed twice
                                   std::string("Ann"), "Ann " + hash.substr(1), "Ann " + std::string(63, 'b') + "g",
                                   std::string("Ann some-token-in-clear-text"), "Ann " + hash + " extra", "<b>Ann</b> " + hash}) {
        EXPECT_FALSE(c.set("operator", bad, error)) << bad;
    }
    // Kim and lee.ops remain; no refused line added an entry.
    EXPECT_EQ(c.operators.size(), 2u);
}
