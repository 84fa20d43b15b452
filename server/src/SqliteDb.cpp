#include "SqliteDb.h"

#include <sqlite3.h>

#include "SqliteError.h"

namespace rankd {

SqliteDb::SqliteDb(const std::string& path, int busyMs) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, "open " + path + ": " + msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Writers queue behind each other instead of failing at once, but answer well inside the
    // client's 5 s time-out, so a busy database shows as a storage error, not as a time-out.
    sqlite3_busy_timeout(db_, busyMs);
}

SqliteDb::~SqliteDb() {
    cache_.clear();  // statements must be finalised before the connection closes
    sqlite3_close(db_);
}

void SqliteDb::exec(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw SqliteError(rc, msg);
    }
}

Query SqliteDb::query(std::string_view sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
    }
    return Query(it->second.get());
}

std::int64_t SqliteDb::changes() const { return sqlite3_changes64(db_); }

}  // namespace rankd
