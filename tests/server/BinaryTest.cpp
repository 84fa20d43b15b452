// The kelvanto-rankd program itself: --help, "listening on" with an ephemeral port, a clean
// stop on SIGTERM, and a log that never holds a password or a login key.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Cipher.h"

extern char** environ;

namespace {

// A child process with its stdout on a pipe; killed and reaped when it goes out of scope.
struct Child {
    // Above 0 only while there is a child still to be reaped; -1 after a failed spawn or a
    // finished stop().
    pid_t pid = -1;
    FILE* out = nullptr;

    explicit Child(std::vector<std::string> args, const std::string& stdinFile = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        if (!stdinFile.empty()) posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, stdinFile.c_str(), O_RDONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        out = fdopen(fds[0], "r");
    }
    std::string line() {
        char buf[512];
        return out && std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    int stop(int sig) {
        if (pid <= 0) return -1;
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ~Child() {
        if (pid > 0) stop(SIGKILL);
        if (out) std::fclose(out);
    }
};

// mkdtemp writes the final name into tmpl itself; an empty path reports failure.
std::filesystem::path tempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rankd-bin-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

}  // namespace

TEST(Binary, HelpNamesEveryOption) {
    Child c({KV_RANKD_BINARY, "--help"});
    std::string text;
    // Reads to end of file, which comes once the program has closed its output, so the stop(0)
    // below has little left to wait for.
    for (std::string l = c.line(); !l.empty(); l = c.line()) text += l;
    for (const char* opt : {"--listen", "--port", "--db", "--config", "--help"}) {
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
    }
    EXPECT_EQ(c.stop(0), 0);
}

TEST(Binary, ServesOnAnEphemeralPortAndLogsNoSecrets) {
    auto dir = tempDir();
    ASSERT_FALSE(dir.empty());
    auto conf = dir / "rankd.conf";
    auto log = dir / "rankd.log";
    const std::string adminToken = "console-token-4f9a2c7e11";
    // The temporary stream is closed at the end of this statement, so the whole config is on disk
    // before the program starts. The argon2 values are kept small to make password hashing quick.
    std::ofstream(conf) << "argon2_ops = 1\nargon2_mem = 8192\nlog = " << log.string() << "\nadmin_port = 0\n"
                        << "admin_token = " << adminToken << "\n";
    Child c({KV_RANKD_BINARY, "--port", "0", "--db", (dir / "rank.db").string(), "--config", conf.string()});
    std::string first = c.line();
    ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
    int port = std::stoi(first.substr(first.rfind(':') + 1));
    ASSERT_GT(port, 0);
    std::string second = c.line();
    ASSERT_EQ(second.rfind("console on 127.0.0.1:", 0), 0u) << second;
    httplib::Client console("127.0.0.1", std::stoi(second.substr(second.rfind(':') + 1)));
    // The wrong token is the real one plus a letter, so the log search below would also catch it
    // if a refused login were logged with its token.
    EXPECT_EQ(console.Post("/admin/login", "operator=Sam&token=" + adminToken + "x", "application/x-www-form-urlencoded")
                  ->status,
              403);
    EXPECT_EQ(console.Get("/metrics", {{"Authorization", "Bearer " + adminToken}})->status, 200);

    httplib::Client http("127.0.0.1", port);
    auto health = http.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // Does what a game client does: encrypts the JSON, posts it as the content field and decrypts
    // the answer. The config names no key, so this one has to match the program's default.
    auto call = [&](const nlohmann::json& j) {
        auto content = rt::Cipher::encrypt(rt::Cipher::Algo::DES, j.dump(), "20397146").value();
        auto res = http.Post("/api/Test.php", httplib::Params{{"content", content}});
        return nlohmann::json::parse(rt::Cipher::decrypt(rt::Cipher::Algo::DES, res->body, "20397146").value());
    };
    auto reg = call({{"type", 1}, {"username", "sam@kv.test"}, {"passworld", "Secret77"}, {"playername", "Sam"}});
    ASSERT_EQ(reg["state"], 0) << reg.dump();
    // The answer is not checked; the call is there to send a wrong password through the
    // failed-login path before the log is searched.
    call({{"type", 5}, {"username", "sam@kv.test"}, {"passworld", "Wrong777"}});
    call({{"type", 3}, {"keyId", reg["Kid"]}, {"score", 9}, {"rankType", 1}, {"id", 50001}, {"override", false},
          {"gameid", 50000}});
    // The log is read only after the process has ended, so that the final "stopped" event can be
    // in it.
    EXPECT_EQ(c.stop(SIGTERM), 0);

    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    std::string all = text.str();
    for (const std::string& secret : {std::string("Secret77"), std::string("Wrong777"), reg["Kid"].get<std::string>(),
                                     std::string("20397146"), adminToken}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    }
    int requests = 0;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);) {
        // With exceptions off, a malformed line parses to a discarded value, which is not an
        // object, and the assertion prints that line.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        ASSERT_TRUE(j.contains("ts") && j.contains("event")) << l;
        if (j["event"] == "request") ++requests;
    }
    // Registration, failed login and upload make three. The health check and the two console calls
    // must not add request events.
    EXPECT_EQ(requests, 3);
    EXPECT_NE(all.find("\"event\":\"stopped\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Binary, HashesAnOperatorTokenReadFromStdin) {
    auto dir = tempDir();
    ASSERT_FALSE(dir.empty());
    const std::string token = "a-long-random-operator-token-77";
    std::ofstream(dir / "token") << token << "\n";
    std::ofstream(dir / "short") << "short\n";
    Child good({KV_RANKD_BINARY, "--hash-token"}, (dir / "token").string());
    // BLAKE2b-256 of the token as Python's hashlib computes it.
    EXPECT_EQ(good.line(), "382577989b117ae8d539afff524f4f773429ec8c1c32217a9a1f4747942cf8a9\n");
    EXPECT_EQ(good.stop(0), 0);
    Child bad({KV_RANKD_BINARY, "--hash-token"}, (dir / "short").string());
    EXPECT_EQ(bad.line(), "");
    EXPECT_EQ(bad.stop(0), 2);
    std::filesystem::remove_all(dir);
}
