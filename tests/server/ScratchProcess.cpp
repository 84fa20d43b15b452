/*
 * Starts helper programs for tests and makes sure they end. start forks a child, waits for a given
 * text on its output and then hands the pipe to a thread that keeps reading it; stop signals the
 * child, reaps it and joins that thread. run is the blocking variant that collects the output and
 * returns the exit code. Both go through execAs, which sets up the child between fork and exec.
 */
#include "ScratchProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: credentials, the parent-death signal (after setuid, which clears it), exec.
[[noreturn]] void execAs(const std::vector<std::string>& argv, uid_t uid, gid_t gid, int deathSignal, int outFd) {
    dup2(outFd, STDOUT_FILENO);
    dup2(outFd, STDERR_FILENO);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    if (uid != uid_t(-1)) {
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        // A uid of -1 keeps the current credentials. Exit code 126 marks a failure here, 127 a
        // failed exec.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    }
    // The kernel ties this signal to the thread that called fork, so it fires when that thread
    // ends, even if the process lives on.
    if (deathSignal > 0) prctl(PR_SET_PDEATHSIG, deathSignal);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int pidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

ScratchProcess::~ScratchProcess() { stop(SIGKILL, 5000); }

bool ScratchProcess::start(const std::vector<std::string>& argv, uid_t uid, gid_t gid, int deathSignal,
                           const std::string& readyText, int waitMs, std::string& error) {
    int fds[2];
    // Close-on-exec keeps the original pipe ends out of the new program; the dup2 copies on stdout
    // and stderr do stay open across exec.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execAs(argv, uid, gid, deathSignal, fds[1]);
    }
    // While the parent held this write end open, reading would never reach end of file.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = "fork failed";
        return false;
    }
    pid_ = pid;
    pidfd_ = pidfdOpen(pid);
    output_.clear();
    // Waits for the ready line on the output, bounded by the deadline.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool ready = false;
    char buf[4096];
    while (!ready) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        output_.append(buf, static_cast<std::size_t>(n));
        // Searches all output so far, because the ready text may be split across two reads.
        ready = output_.find(readyText) != std::string::npos;
    }
    int outFd = fds[0];
    // Keeps reading, so a chatty server never blocks on a full pipe.
    drain_ = std::thread([this, outFd] {
        char b[4096];
        ssize_t n;
        while ((n = read(outFd, b, sizeof b)) > 0) {
            // Beyond about 1 MiB the output is read but thrown away, so memory stays bounded while
            // the pipe keeps draining.
            if (output_.size() < (1u << 20)) output_.append(b, static_cast<std::size_t>(n));
        }
        close(outFd);
    });
    if (!ready) {
        // stop joins the drain thread, so output_ is complete and no longer being written when the
        // message below reads it.
        stop(SIGKILL, 5000);
        error = argv[0] + " did not start: " + output_;
        return false;
    }
    return true;
}

void ScratchProcess::stop(int signal, int waitMs) {
    if (pid_ > 0) {
        kill(pid_, signal);
        bool gone = false;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            // A pidfd becomes readable when its process exits, which gives a wait with a timeout.
            // Without a pidfd there is no wait, and SIGKILL follows the first signal directly.
            gone = poll(&p, 1, waitMs) > 0;
        }
        if (!gone) kill(pid_, SIGKILL);
        int status = 0;
        // Reaping comes after the last kill: until then the pid cannot be reused, so the signal
        // cannot hit another process.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (pidfd_ >= 0) close(pidfd_);
    pidfd_ = -1;
    // The thread ends at end of file, so it is joined after the child and its pipe ends are gone.
    if (drain_.joinable()) drain_.join();
}

int ScratchProcess::run(const std::vector<std::string>& argv, uid_t uid, gid_t gid, std::string& output) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execAs(argv, uid, gid, SIGKILL, fds[1]);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // After a failed fork the write end is already closed, so the loop above ended at once. A
    // child killed by a signal also gives -1.
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
