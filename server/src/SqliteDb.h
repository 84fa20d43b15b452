#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "SqliteStatement.h"

struct sqlite3;

namespace rankd {

// Resets a cached statement when its use ends, so no finished read keeps a snapshot open.
struct StatementReset {
    void operator()(SqliteStatement* s) const { s->reset(); }
};
using Query = std::unique_ptr<SqliteStatement, StatementReset>;

// One SQLite connection, used by one thread at a time. Keeps its prepared statements so hot
// requests do not re-parse SQL.
class SqliteDb {
public:
    // Waits up to `busyMs` for a lock held by another connection before failing with SQLITE_BUSY.
    explicit SqliteDb(const std::string& path, int busyMs = 2000);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs SQL text without parameters (schema, pragmas, transaction control).
    void exec(const std::string& sql);
    // A cached statement for this SQL with cleared bindings; reset again when the Query ends.
    Query query(std::string_view sql);
    std::int64_t changes() const;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> cache_;
};

}  // namespace rankd
