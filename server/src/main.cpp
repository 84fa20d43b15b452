// kelvanto-rankd: the leaderboard server. Settings: command line over configuration file over
// built-in defaults (RankConfig). Stops cleanly on SIGINT and SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>

#include <pthread.h>
#include <sys/resource.h>
#include <sodium.h>

#include "OperatorToken.h"
#include "RankConfig.h"
#include "RankServer.h"

int main(int argc, char** argv) {
    rankd::RankConfig config;
    std::string error;
    const auto args = rankd::RankConfig::parseArgs(argc, argv, config, error);
    switch (args) {
        case rankd::RankConfig::Args::Help:
            std::cout << rankd::RankConfig::usage();
            return 0;
        case rankd::RankConfig::Args::Error:
            std::cerr << "kelvanto-rankd: " << error << "\n" << rankd::RankConfig::usage();
            return 2;
        case rankd::RankConfig::Args::HashToken:
        case rankd::RankConfig::Args::Run:
            break;
    }
    if (sodium_init() < 0) {
        std::cerr << "kelvanto-rankd: libsodium did not initialise\n";
        return 1;
    }
    if (args == rankd::RankConfig::Args::HashToken) {
        // Read from stdin so the token stays out of the process list and the shell's history.
        std::string token;
        std::getline(std::cin, token);
        if (!token.empty() && token.back() == '\r') token.pop_back();
        if (token.size() < rankd::OperatorToken::kMinLength) {
            std::cerr << "kelvanto-rankd: a token needs at least " << rankd::OperatorToken::kMinLength
                      << " characters (openssl rand -hex 24 makes one)\n";
            return 2;
        }
        std::cout << rankd::OperatorToken::hashHex(token) << "\n";
        return 0;
    }
    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Every connection is a descriptor; the default soft limit of 1024 is far below max_connections.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    rankd::RankServer server(config);
    if (!server.start(error)) {
        std::cerr << "kelvanto-rankd: " << error << "\n";
        return 1;
    }
    std::printf("listening on %s:%d\n", server.address().c_str(), server.port());
    if (server.adminPort() > 0) std::printf("console on %s:%d\n", config.adminListen.c_str(), server.adminPort());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.stop();
    return 0;
}
