/*
 * Prepares one SQL statement, binds values to it, steps through its rows and reads the columns of
 * the current row. Failures to prepare, bind or step become SqliteError. SqliteDb caches these
 * objects and lends them out as a Query, whose end calls reset(), so one compiled statement serves
 * many uses.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include "SqliteError.h"

namespace rankd {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed along, so the view needs no terminating zero. On failure stmt_ stays
    // null and there is nothing to finalise.
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                                nullptr);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, std::string("prepare: ") + sqlite3_errmsg(db));
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

static void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw SqliteError(rc, std::string("bind: ") + sqlite3_errmsg(db));
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    check(db_, sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before
    // step() runs.
    check(db_, sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, int size) {
    check(db_, sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Code and message are taken before the reset, which ends the failed run so the cached
    // statement is not left active.
    int ext = sqlite3_extended_errcode(db_);
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw SqliteError(ext, "step: " + msg);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }
bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string SqliteStatement::text(int column) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column reads as an empty string; isNull() tells the two apart.
    if (!p) return {};
    return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace rankd
