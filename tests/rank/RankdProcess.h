/*
 * Starts a given server binary as a child process with its stdout on a pipe, and reads that pipe
 * until the server names the address it listens on. The constructor blocks until then, so port()
 * and url() have their values as soon as the object exists; the destructor terminates the child
 * and waits for it. When the pipe, the spawn or the announcement fails, port() stays 0, so a test
 * has to check it before using url().
 */
#pragma once
// Runs the real leaderboard server on an ephemeral loopback port for one test.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace ranktest {

class RankdProcess {
public:
    // port 0: an ephemeral one; a given port starts the server again where a stopped one listened.
    RankdProcess(const std::string& binary, const std::filesystem::path& db, std::vector<std::string> extra = {},
                 int port = 0) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {binary, "--listen", "127.0.0.1", "--port", std::to_string(port), "--db", db.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        // fgets below sees the end of the pipe only when no write end is left open. Without this
        // close, a child that exits before announcing its port would leave the loop waiting for
        // good.
        close(out[1]);
        stdout_ = fdopen(out[0], "r");
        // The first line that names the address tells us the port.
        char line[512];
        while (stdout_ && pid_ > 0 && std::fgets(line, sizeof line, stdout_)) {
            std::string l(line);
            const auto at = l.find("listening on ");
            if (at == std::string::npos) continue;
            const auto colon = l.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(l.c_str() + colon + 1);
            break;
        }
    }
    ~RankdProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (stdout_) std::fclose(stdout_);
    }
    RankdProcess(const RankdProcess&) = delete;
    RankdProcess& operator=(const RankdProcess&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/Test.php"; }

private:
    pid_t pid_ = -1;
    FILE* stdout_ = nullptr;
    int port_ = 0;
};

}  // namespace ranktest
