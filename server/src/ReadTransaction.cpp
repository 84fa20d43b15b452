/*
 * Ends the transaction with ROLLBACK when COMMIT throws, and swallows that error too, since a
 * destructor must not throw.
 */
#include "ReadTransaction.h"

namespace rankd {

ReadTransaction::ReadTransaction(SqliteDb& db) : db_(db) { db_.exec("BEGIN"); }

ReadTransaction::~ReadTransaction() {
    try {
        db_.exec("COMMIT");
    } catch (...) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

}  // namespace rankd
