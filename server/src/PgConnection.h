#pragma once
#include <chrono>
#include <pqxx/basic_connection>
#include <pqxx/connectionpolicy>
#include <string>

namespace rankd {

// libpqxx's connect step with a deadline: libpq's non-blocking connect, its socket polled until
// the deadline of the connection being opened on this thread (PgConnection sets it).
class PgConnectPolicy : public pqxx::connectionpolicy {
  public:
    explicit PgConnectPolicy(const std::string& opts) : pqxx::connectionpolicy(opts) {}
    handle do_startconnect(handle orig) override;
};

// One PostgreSQL connection that is opened before `deadline` or throws pqxx::broken_connection.
// It never reconnects by itself: a broken one is closed and replaced by the pool.
class PgConnection : public pqxx::basic_connection_base<PgConnectPolicy> {
  public:
    using Clock = std::chrono::steady_clock;
    PgConnection(const std::string& conninfo, Clock::time_point deadline);

    // The deadline PgConnectPolicy works to on this thread.
    static Clock::time_point& connectBy();

  private:
    static const std::string& withDeadline(const std::string& conninfo, Clock::time_point deadline);
};

}  // namespace rankd
