// The app's server addresses: the system's kelvanto.conf, the user's over it key by key, the
// environment over both, the command line over all; bad lines are left out, not taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/KelvantoConf.h"
#include "runtime/Log.h"

namespace fs = std::filesystem;
using core::KelvantoConf;
using Key = KelvantoConf::Key;

namespace {

// Feeds KelvantoConf from real files in a temporary folder, real environment variables and
// command-line values, then reads the resulting addresses back through its getters. The
// configuration is a process-wide single instance, and environment variables outlive a test too,
// so the fixture clears both before and after each test. Log lines are gathered in `logged`, which
// lets a test check that a bad line was reported and also that harmless input was not.
class KelvantoConfTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the test name keeps tests of one process
        // apart.
        dir = fs::temp_directory_path() / ("kv_conf_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The environment wins over the files, so a variable set in the developer's shell would
        // otherwise decide the result.
        for (Key k : {Key::RankUrl, Key::ParamsUrl, Key::AdsUrl}) ::unsetenv(KelvantoConf::envName(k));
        KelvantoConf::release();
        // The sink keeps `this`, so TearDown has to take it away before the fixture is destroyed.
        // It still receives lines while the log is quiet, which the test of bad lines relies on.
        rt::Log::setSink([this](const std::string& line) { logged += line + "\n"; });
        rt::Log::setQuiet(true);
    }
    void TearDown() override {
        rt::Log::setSink(nullptr);
        rt::Log::setQuiet(false);
        for (Key k : {Key::RankUrl, Key::ParamsUrl, Key::AdsUrl}) ::unsetenv(KelvantoConf::envName(k));
        KelvantoConf::release();
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    fs::path dir;
    std::string logged;
};

TEST_F(KelvantoConfTest, EachPlaceWinsOverTheOnesBelowIt) {
    const std::string sys = "http://sys.example/api/Test.php", user = "https://user.example/api/Test.php",
                      env = "http://env.example/api/Test.php", cli = "http://cli.example/api/Test.php";
    struct Case {
        const char* what;
        bool system, userFile, environment, commandLine;
        std::string want;
    };
    for (const Case& c : {Case{"nothing anywhere", false, false, false, false, ""},
                          Case{"the system's file alone", true, false, false, false, sys},
                          Case{"the user's file over the system's", true, true, false, false, user},
                          Case{"the environment over the files", true, true, true, false, env},
                          Case{"the command line over everything", true, true, true, true, cli},
                          Case{"the command line alone", false, false, false, true, cli}}) {
        // Each row starts empty, or an address loaded for one row could stand in for a file the
        // next row does not have.
        KelvantoConf::release();
        ::unsetenv("KV_RANK_URL");
        auto& conf = KelvantoConf::I();
        // A place that is switched off still gets a path, one where no file exists, so the list
        // stays in the order system, then user. The two spellings of the equals sign, with and
        // without spaces, are both accepted.
        std::vector<std::string> files{c.system ? write("sys.conf", "rank_url = " + sys + "\n") : (dir / "none1").string(),
                                       c.userFile ? write("user.conf", "rank_url=" + user + "\n") : (dir / "none2").string()};
        conf.loadFiles(files);
        // Set after the files are loaded and still expected to win, so the variable must not be
        // read only once when the instance is made.
        if (c.environment) ::setenv("KV_RANK_URL", env.c_str(), 1);
        std::string error;
        if (c.commandLine) {
            ASSERT_TRUE(conf.setFromCommandLine(Key::RankUrl, cli, error)) << error;
        }
        EXPECT_EQ(conf.rankUrl(), c.want) << c.what;
        fs::remove(dir / "sys.conf");
        fs::remove(dir / "user.conf");
    }
    EXPECT_EQ(logged, "");  // missing files are not a fault
}

TEST_F(KelvantoConfTest, TheUsersFileGoesKeyByKeyAndMayBlankAnAddress) {
    auto& conf = KelvantoConf::I();
    // The later file in the list wins, but just for the keys it names: params_url is replaced,
    // ads_url is blanked, and rank_url, absent from the second file, keeps the first file's value.
    conf.loadFiles({write("sys.conf",
                          "# installed by the school\nrank_url = http://rank.school/api/Test.php\n"
                          "params_url = http://rank.school/static/params.json\nads_url = http://rank.school/static/ads\n"),
                    write("user.conf", "ads_url =\nparams_url = https://home.example/params.json\n")});
    EXPECT_EQ(conf.rankUrl(), "http://rank.school/api/Test.php");
    EXPECT_EQ(conf.paramsUrl(), "https://home.example/params.json");
    EXPECT_EQ(conf.adsUrl(), "");  // no house ads for this user
}

TEST_F(KelvantoConfTest, BadLinesAreLoggedWithTheirPlaceAndLeftOut) {
    auto& conf = KelvantoConf::I();
    // The good first line matters: the refused second line has the same key and must neither
    // replace nor blank the address already taken.
    const std::string path = write("user.conf",
                                   "rank_url = http://good.example/api/Test.php\n"
                                   "rank_url = ftp://bad.example/api\n"    // 2: not http(s)
                                   "params_url http://no.equals/\n"        // 3
                                   "rank_ulr = http://typo.example/\n"     // 4: unknown key
                                   "ads_url = http://a b/\n"               // 5: a space in a URL
                                   "\n   # an indented comment\n");
    conf.loadFiles({path});
    EXPECT_EQ(conf.rankUrl(), "http://good.example/api/Test.php");
    EXPECT_EQ(conf.paramsUrl(), "");
    EXPECT_EQ(conf.adsUrl(), "");
    for (int line : {2, 3, 4, 5}) {
        EXPECT_NE(logged.find(path + ":" + std::to_string(line) + ": "), std::string::npos) << line << "\n" << logged;
    }
    EXPECT_EQ(logged.find(path + ":6"), std::string::npos);
    EXPECT_EQ(logged.find(path + ":7"), std::string::npos);

    std::string error;
    // A refused value returns false, names the option in the message and leaves the address as it
    // was.
    EXPECT_FALSE(conf.setFromCommandLine(Key::AdsUrl, "javascript:alert(1)", error));
    EXPECT_EQ(error, "--ads-url wants an http or https URL");
    EXPECT_EQ(conf.adsUrl(), "");
    EXPECT_TRUE(conf.setFromCommandLine(Key::RankUrl, "", error));  // none, whatever the files say
    // The file did give a rank address, so an empty result shows that a blank from the command
    // line counts as a value, not as unset.
    EXPECT_EQ(conf.rankUrl(), "");
}

TEST_F(KelvantoConfTest, TheUsersFileIsInTheXdgConfigFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because a later setenv may invalidate the pointers getenv returned.
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
    ::setenv("HOME", "/home/kim", 1);
    // Lowest priority first, the order in which loadFiles lets later files win.
    EXPECT_EQ(KelvantoConf::standardFiles(),
              (std::vector<std::string>{"/etc/kelvanto/kelvanto.conf", "/x/config/kelvanto/kelvanto.conf"}));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // the XDG rule: only absolute paths count
    EXPECT_EQ(KelvantoConf::standardFiles().back(), "/home/kim/.config/kelvanto/kelvanto.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(KelvantoConf::standardFiles().back(), "/home/kim/.config/kelvanto/kelvanto.conf");
    // XDG_CONFIG_HOME needs no else branch, since it was unset just above. The checks are EXPECTs,
    // so a failed one still reaches this restoring.
    if (xdg) ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1);
    if (home) ::setenv("HOME", home->c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
