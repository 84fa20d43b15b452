#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rankd {

// A board rank counted in PostgreSQL on the `scores_by_rank` index: the scores above, plus the
// equal ones reached earlier, plus one. One statement for any number of probes.
class PgRankCount {
  public:
    struct Probe {
        std::int64_t gameid = 0, boardId = 0;
        double score = 0;
        std::int64_t seq = 0;
    };
    // Rows of (probe index, rank). Only numbers go into the text, each written exactly.
    static std::string sql(const std::vector<Probe>& probes);
    // A double as SQL text with every digit.
    static std::string exact(double d);
};

}  // namespace rankd
