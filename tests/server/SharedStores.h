#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "RankConfig.h"
#include "ScratchProcess.h"

// A throw-away PostgreSQL cluster and a Redis on loopback ports, started on first use for the
// whole test process and stopped at its end. PostgreSQL refuses to run as root, so as root both
// run as "nobody".
class SharedStores {
public:
    // The process's instance; a failed start fails the calling test with the reason. The tests'
    // cluster skips fsync; a bench asks for a `durable` one on its first call.
    static SharedStores& instance(bool durable = false);
    ~SharedStores();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::string pgConnection() const;
    std::string redisAddress() const;

    // Empties both (a fresh schema, FLUSHALL) for the next test.
    void reset();
    // Points `config` at both stores (Redis only when `withRedis`).
    void use(rankd::RankConfig& config, bool withRedis) const;
    // Stops and starts PostgreSQL on the same data and port.
    void stopPostgres();
    bool startPostgres();
    // Stops (SIGSTOP) or resumes (SIGCONT) every PostgreSQL process: the server and its children.
    // A frozen server answers nothing while the kernel keeps its sockets open.
    void freezePostgres(bool frozen);
    // Runs one SQL statement (or several) on the cluster.
    void sql(const std::string& statements) const;
    void flushRedis() const;

private:
    explicit SharedStores(bool durable);

    std::filesystem::path dir_;
    std::string bindir_;
    uid_t uid_ = uid_t(-1);
    gid_t gid_ = gid_t(-1);
    bool durable_ = false;
    int pgPort_ = 0;
    int redisPort_ = 0;
    ScratchProcess postgres_;
    ScratchProcess redis_;
    std::string error_;
};
