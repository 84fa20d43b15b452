#pragma once
#include "SqliteDb.h"

namespace rankd {

// Runs the statements of one request in one read transaction, so they see one snapshot.
class ReadTransaction {
public:
    explicit ReadTransaction(SqliteDb& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqliteDb& db_;
};

}  // namespace rankd
