// Rank lists against a brute-force ranking of random boards: many ties, overrides, windows that
// hit both ends of the board and the row limit.
#include <algorithm>
#include <optional>
#include <random>

#include "RankdFixture.h"

using nlohmann::json;

namespace {

// The entry the server should hold for one player on one board. seq grows with each stored score,
// so among equal scores the one reached first ranks higher.
struct Stored {
    double score;
    long seq;
};

struct Row {
    std::string name;
    long rank;
    double score;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison of row lists print as name#rank=score, for example R3#1=6.5.
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name << "#" << r.rank << "=" << r.score; }

std::vector<Row> rowsOf(const json& answer) {
    std::vector<Row> out;
    for (const auto& r : answer.at("ranks")) out.push_back({r["playerName"], r["rank"], r["topScore"]});
    return out;
}

}  // namespace

class RankingProperty : public RankdFixture {};

TEST_F(RankingProperty, ListsMatchABruteForceRanking) {
    constexpr int kPlayers = 30;
    constexpr int kMaxRows = 12;
    config.maxRows = kMaxRows;
    std::string error;
    // Eight boards for the eight rounds below, so each round starts with an empty board while the
    // players stay registered.
    ASSERT_TRUE(config.set("board", "50000 50001-50008", error)) << error;
    start();
    std::vector<std::string> keys;
    for (int i = 0; i < kPlayers; ++i) keys.push_back(registerPlayer("R" + std::to_string(i)));

    std::mt19937 rng(20260);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 8; ++round) {
        const int board = 50001 + round;
        const int players = pick(1, kPlayers - 1);  // the last player never uploads
        std::vector<std::optional<Stored>> model(kPlayers);
        long seq = 0;
        for (int op = 0; op < players * 3; ++op) {
            int p = pick(0, players - 1);
            // Gives 14 possible values, 0 to 6.5 in half steps, so ties are frequent. Halves are
            // exact in a double, which allows comparing scores with ==.
            double score = pick(0, 6) + (pick(0, 3) == 0 ? 0.5 : 0.0);
            bool override = pick(0, 4) == 0;
            json a = upload(keys[p], score, board, override);
            ASSERT_EQ(a["state"], 0) << a.dump();
            auto& m = model[p];
            // A first score is stored as it is. After that an override stores any different score,
            // even a lower one, while a normal upload must beat the old score. Repeating the same
            // score keeps the old seq and so the place among ties.
            if (!m || (override ? score != m->score : score > m->score)) m = Stored{score, seq++};
        }
        std::vector<int> order;
        for (int p = 0; p < kPlayers; ++p) {
            if (model[p]) order.push_back(p);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return model[a]->score != model[b]->score ? model[a]->score > model[b]->score : model[a]->seq < model[b]->seq;
        });
        const long n = static_cast<long>(order.size());
        // Both ends are zero-based positions and inclusive. They are clamped to the board, and a
        // window that is reversed or lies outside it gives no rows.
        auto expectedRows = [&](long from, long to) {
            std::vector<Row> out;
            for (long i = std::max(from, 0L); i <= std::min(to, n - 1); ++i) {
                out.push_back({"R" + std::to_string(order[i]), i + 1, model[order[i]]->score});
            }
            return out;
        };
        // Meaningful for ranked players only; for others the search runs to the end and returns n.
        auto positionOf = [&](int p) {
            return static_cast<long>(std::find(order.begin(), order.end(), p) - order.begin());
        };

        // Half the rounds are read by a fresh server, which rebuilds its order from the database.
        if (round % 2 == 1) restart();
        for (int q = 0; q < 25; ++q) {
            // The first query of each round uses the player who never uploads, which covers the
            // answers for someone without a rank.
            int p = q == 0 ? kPlayers - 1 : pick(0, players - 1);
            const bool ranked = model[p].has_value();
            const long myRank = ranked ? positionOf(p) + 1 : 0;

            int begin = pick(-2, n + 2), end = pick(-2, n + 3);
            json top = call({{"type", 4}, {"keyId", keys[p]}, {"begin", begin}, {"end", end}, {"id", board},
                             {"gameid", 50000}});
            ASSERT_EQ(top["state"], 0) << top.dump();
            // The row limit counts from the first real row, so a negative begin does not use it
            // up. With begin 5 and end 30, to is 16, which is 12 rows; with begin -2 it is at most
            // 11.
            long to = std::min<long>(end, std::max(begin, 0) + kMaxRows - 1);
            EXPECT_EQ(rowsOf(top), expectedRows(begin, to)) << "round " << round << " top " << begin << ".." << end;
            EXPECT_EQ(top["myRank"]["rank"], myRank);
            EXPECT_EQ(top["total"], n);

            int above = pick(-1, 9), below = pick(-1, 9);
            json near = call({{"type", 6}, {"keyId", keys[p]}, {"begin", above}, {"end", below}, {"id", board},
                              {"gameid", 50000}});
            ASSERT_EQ(near["state"], 0) << near.dump();
            // The window: as many rows as asked (at most the limit and the board), holding the
            // player, with as close to the asked number of rows above the player as fits; a
            // window cut to the limit keeps the asked share above (rounded to the nearest row).
            long wantAbove = std::max(above - 1, 0), wantBelow = std::max(below, 0);
            // The asked number above includes the player's own row, so 3 means two rows above; the
            // player is added back here as the 1.
            long count = std::min<long>(wantAbove + 1 + wantBelow, kMaxRows);
            if (wantAbove + wantBelow > count - 1) {
                // Adding half the divisor rounds to nearest in integer arithmetic. Asking 9 and 9
                // gives 8 above and 9 below, 17 in all, but count is 12 and leaves 11: (8 * 11 +
                // 8) / 17 = 5 rows above.
                wantAbove = (wantAbove * (count - 1) + (wantAbove + wantBelow) / 2) / (wantAbove + wantBelow);
            }
            long size = std::min<long>(count, n);
            // A player without a rank gets the window from the top of the board.
            long start = 0;
            if (ranked) {
                long best = -1, bestCost = 1L << 40;
                // Tries every window that fits the board and contains the player, keeping the one
                // whose rows above are closest to the wish. With 20 ranked, rank 19, size 8 and 3
                // wanted above, the last possible start is 12; it has 6 above and cost 3, start 11
                // costs 4, so ranks 13 to 20 are expected.
                for (long s = 0; s + size <= n; ++s) {
                    long mine = myRank - 1;
                    if (mine < s || mine >= s + size) continue;
                    long cost = std::labs((mine - s) - std::min(wantAbove, size - 1));
                    if (cost < bestCost) best = s, bestCost = cost;
                }
                start = best;
            }
            EXPECT_EQ(rowsOf(near), expectedRows(start, start + size - 1))
                << "round " << round << " player " << p << " around " << above << "/" << below;
            EXPECT_EQ(near["myRank"]["rank"], myRank);
            EXPECT_EQ(near["myRank"]["topScore"].get<double>(), ranked ? model[p]->score : 0.0);
            EXPECT_EQ(near["len"], near["ranks"].size());
        }
    }
}
