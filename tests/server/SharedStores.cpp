/*
 * Starts a PostgreSQL cluster and a Redis server in one temporary folder and keeps both for the
 * life of the process in a static instance. The constructor makes the folder, picks the user,
 * finds the programs, runs initdb, then starts PostgreSQL and after it Redis. The first step that
 * fails puts its reason in error_ and skips the rest, so an empty error_ after construction means
 * both servers came up. Connection strings are built from the ports chosen on the way, and the
 * SQL, flush and config helpers go through them. The destructor stops both servers before it
 * deletes their folder.
 */
#include "SharedStores.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include "RedisClient.h"

namespace {

constexpr int kStartMs = 30000;

// Binds to port 0, which a{} leaves in sin_port, so the kernel picks an unused port, and
// getsockname reads it back. The socket is closed before returning so that the server can bind the
// number itself. Returns 0 if either call fails.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    close(fd);
    return port;
}

// Debian keeps the server programs out of PATH, one folder per major version.
std::string findBindir() {
    if (const char* env = std::getenv("KV_PG_BINDIR")) return env;
    std::string best;
    std::error_code ec;
    // With the error_code overload a missing folder gives an empty loop instead of an exception,
    // and the empty result becomes the constructor's error.
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        auto bin = e.path() / "bin";
        // Paths compare as text, so with 14 and 16 installed ".../16/bin" wins.
        if (std::filesystem::exists(bin / "postgres") && std::filesystem::exists(bin / "initdb") &&
            bin.string() > best) {
            best = bin.string();
        }
    }
    return best;
}

}  // namespace

SharedStores& SharedStores::instance(bool durable) {
    // Built once, on the first call; later calls get the same object whatever they pass for
    // `durable`.
    static SharedStores stores(durable);
    return stores;
}

SharedStores::SharedStores(bool durable) : durable_(durable) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rankd-stores-XXXXXX").string();
    // mkdtemp writes the final name into tmpl. dir_ is set only after it succeeds, so the
    // destructor has nothing to remove if it fails.
    if (!mkdtemp(tmpl.data())) {
        error_ = "no temporary folder";
        return;
    }
    dir_ = tmpl;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            error_ = "running as root and there is no user \"nobody\" to run PostgreSQL as";
            return;
        }
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        // mkdtemp makes the folder accessible to its owner alone, here root, so without this the
        // servers could not enter it.
        if (chown(dir_.c_str(), uid_, gid_) != 0) {
            error_ = "cannot hand the data folder to nobody";
            return;
        }
    }
    bindir_ = findBindir();
    if (bindir_.empty()) {
        error_ = "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)";
        return;
    }
    std::string out;
    int rc = ScratchProcess::run({bindir_ + "/initdb", "-D", (dir_ / "pg").string(), "-A", "trust", "-U", "kv",
                                  "-E", "UTF8", "--locale=C", "--no-sync"},
                                 uid_, gid_, out);
    if (rc != 0) {
        error_ = "initdb failed: " + out;
        return;
    }
    pgPort_ = freePort();
    if (!startPostgres()) return;
    // Picked only after PostgreSQL holds its own port, so the kernel cannot hand out the same
    // number twice.
    redisPort_ = freePort();
    std::string err;
    if (!redis_.start({"redis-server", "--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--save", "",
                       "--appendonly", "no", "--dir", dir_.string(), "--protected-mode", "yes"},
                      uid_, gid_, SIGKILL, "Ready to accept connections", kStartMs, err)) {
        error_ = "redis-server: " + err;
    }
}

SharedStores::~SharedStores() {
    redis_.stop(SIGTERM, 5000);
    // SIGINT is PostgreSQL's fast shutdown: it drops open sessions, where SIGTERM would wait for
    // clients to leave.
    postgres_.stop(SIGINT, 10000);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool SharedStores::startPostgres() {
    std::string err;
    // fsync off for tests: a throw-away cluster; the server still asks for synchronous commits.
    std::vector<std::string> argv{bindir_ + "/postgres", "-D", (dir_ / "pg").string(), "-p", std::to_string(pgPort_),
                                  "-k", dir_.string(), "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=200"};
    if (!durable_) argv.insert(argv.end(), {"-c", "fsync=off", "-c", "full_page_writes=off"});
    if (!postgres_.start(argv,
                         uid_, gid_, SIGQUIT, "ready to accept connections", kStartMs, err)) {
        error_ = "postgres: " + err;
        return false;
    }
    return true;
}

void SharedStores::freezePostgres(bool frozen) {
    const pid_t server = postgres_.pid();
    // kill() with 0 or a negative pid signals whole groups of processes, so a server that is not
    // running must end here.
    if (server <= 0) return;
    const int signal = frozen ? SIGSTOP : SIGCONT;
    // The server first: stopped, it forks no child the scan below could miss.
    kill(server, signal);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        // Entries that are not processes, and processes that ended during the scan, have no
        // readable line.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the command may hold spaces, so read after its ')'.
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For "812 (postgres) S 790 ..." this reads state S and parent 790.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == server) kill(static_cast<pid_t>(std::stol(e.path().filename().string())), signal);
    }
}

void SharedStores::stopPostgres() { postgres_.stop(SIGINT, 10000); }

std::string SharedStores::pgConnection() const {
    return "host=127.0.0.1 port=" + std::to_string(pgPort_) + " user=kv dbname=postgres connect_timeout=5";
}

std::string SharedStores::redisAddress() const { return "127.0.0.1:" + std::to_string(redisPort_); }

void SharedStores::sql(const std::string& statements) const {
    pqxx::connection c(pgConnection());
    // Opens no transaction block, so a lone statement that PostgreSQL refuses inside one, such as
    // VACUUM, can run too. A failure throws to the caller.
    pqxx::nontransaction n(c);
    n.exec(statements);
}

void SharedStores::flushRedis() const {
    rankd::RedisClient redis(redisAddress(), 5000);
    redis.command({"FLUSHALL"});
}

void SharedStores::reset() {
    sql("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
    flushRedis();
}

void SharedStores::use(rankd::RankConfig& config, bool withRedis) const {
    config.store = "postgres";
    config.pg = pgConnection();
    // Assigned in both cases, so an address left in `config` from earlier does not survive.
    config.redis = withRedis ? redisAddress() : std::string();
}
