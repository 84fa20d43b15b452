/*
 * Opens a PostgreSQL connection under a deadline. The constructor leaves the deadline in a
 * thread-local variable, and the connect step run by the base class reads it back on the same
 * thread. That step then drives libpq's non-blocking connect with poll() until it succeeds, fails
 * or runs out of time.
 */
#include "PgConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <pqxx/except>

namespace rankd {

PgConnection::Clock::time_point& PgConnection::connectBy() {
    thread_local Clock::time_point by{};
    return by;
}

// Evaluated as the base class's argument, so the deadline is in place before the base constructor
// runs; the constructor body would be too late.
const std::string& PgConnection::withDeadline(const std::string& conninfo, Clock::time_point deadline) {
    connectBy() = deadline;
    return conninfo;
}

PgConnection::PgConnection(const std::string& conninfo, Clock::time_point deadline)
    : pqxx::basic_connection_base<PgConnectPolicy>(withDeadline(conninfo, deadline)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // A transparent reconnect would wait for a stopped server outside any deadline.
    inhibit_reactivation(true);
#pragma GCC diagnostic pop
}

PgConnectPolicy::handle PgConnectPolicy::do_startconnect(handle orig) {
    if (orig) return orig;
    PGconn* conn = PQconnectStart(options().c_str());
    if (!conn) throw std::bad_alloc();
    auto fail = [conn](const std::string& why) {
        // Copied first, because PQfinish frees the connection that owns the error text.
        std::string message = why + PQerrorMessage(conn);
        PQfinish(conn);
        throw pqxx::broken_connection(message);
    };
    if (PQstatus(conn) == CONNECTION_BAD) fail("");
    const auto deadline = PgConnection::connectBy();
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) fail("");
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PgConnection::Clock::now());
        // Whole milliseconds: 0.9 ms left is cut to 0 and fails here, so poll() never gets a
        // negative timeout, which would wait forever.
        if (left.count() <= 0) fail("no answer before the deadline; ");
        pollfd p{PQsocket(conn), static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno != EINTR) fail("poll failed; ");
        if (r <= 0) continue;
        state = PQconnectPoll(conn);
    }
    return conn;
}

}  // namespace rankd
