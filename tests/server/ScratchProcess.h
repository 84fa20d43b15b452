#pragma once
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

// A server program the tests start and stop themselves (PostgreSQL, Redis): started as `uid`
// (when not -1), killed with `deathSignal` if the test process dies first, ready once its output
// shows `readyText`. Its output is kept for failure messages.
class ScratchProcess {
public:
    ScratchProcess() = default;
    ~ScratchProcess();
    ScratchProcess(const ScratchProcess&) = delete;
    ScratchProcess& operator=(const ScratchProcess&) = delete;

    // False with the program's output in `error` when it did not get ready within `waitMs`.
    bool start(const std::vector<std::string>& argv, uid_t uid, gid_t gid, int deathSignal,
               const std::string& readyText, int waitMs, std::string& error);
    // Sends `signal` and waits (bounded) for the exit; SIGKILL after `waitMs`.
    void stop(int signal, int waitMs);
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Runs a program to its end as `uid`; its exit status, output in `output`.
    static int run(const std::vector<std::string>& argv, uid_t uid, gid_t gid, std::string& output);

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::thread drain_;
    std::string output_;
};
