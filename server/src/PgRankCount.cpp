/*
 * Builds the text of a query that counts board ranks, each probe becoming one numbered VALUES row
 * so that the answers can be matched to the probes by index.
 */
#include "PgRankCount.h"

#include <cstdio>

namespace rankd {

std::string PgRankCount::exact(double d) {
    char buf[40];
    // Seventeen significant digits are enough to read back the same double: 0.1 becomes
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// Needs at least one probe, since PostgreSQL rejects an empty VALUES list.
std::string PgRankCount::sql(const std::vector<Probe>& probes) {
    std::string values;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto& p = probes[i];
        if (i > 0) values += ',';
        values += "(" + std::to_string(i) + "," + std::to_string(p.gameid) + "::bigint," +
                  std::to_string(p.boardId) + "::bigint,'" + exact(p.score) + "'::double precision," +
                  std::to_string(p.seq) + "::bigint)";
    }
    return "SELECT v.i, 1 + (SELECT count(*) FROM scores AS s WHERE s.gameid = v.g AND s.board_id = v.b "
           "AND NOT s.hidden AND s.score > v.sc) + (SELECT count(*) FROM scores AS s WHERE s.gameid = v.g "
           "AND s.board_id = v.b AND NOT s.hidden AND s.score = v.sc AND s.reached_seq < v.seq) "
           "FROM (VALUES " +
           values + ") AS v(i, g, b, sc, seq) ORDER BY v.i";
}

}  // namespace rankd
