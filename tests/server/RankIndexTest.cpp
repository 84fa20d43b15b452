/*
 * Tests the ordered index that turns scores into ranks. One test applies random updates to the
 * index and to a plain map, then at intervals sorts the map and compares size, full order, ranks
 * and a middle window. The other pins down how equal scores are ordered when an entry is set
 * again.
 */
#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "RankIndex.h"

using rankd::RankIndex;

// Thousands of entries, so blocks split and empty out, against a plain sorted list.
TEST(RankIndex, MatchesASortedListThroughSplitsAndMoves) {
    RankIndex index;
    std::map<std::int64_t, RankIndex::Entry> model;
    std::mt19937 rng(7);
    std::int64_t seq = 0;
    for (int op = 0; op < 20000; ++op) {
        std::int64_t player = std::uniform_int_distribution<std::int64_t>(1, 3000)(rng);
        double score = std::uniform_int_distribution<int>(0, 50)(rng);
        // Entries only ever move down when a score is overridden: mix raises and drops.
        index.set(player, score, ++seq);
        model[player] = {score, seq, player};
        // The full comparison sorts everything, so it runs once per 2000 updates, ten times in
        // all.
        if (op % 2000 == 1999) {
            std::vector<RankIndex::Entry> sorted;
            for (const auto& [id, e] : model) sorted.push_back(e);
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                // Higher scores come first, and equal scores go by the lower seq. Each update has
                // its own seq, so the order has no ties left and the comparison is exact.
                return a.score != b.score ? a.score > b.score : a.seq < b.seq;
            });
            ASSERT_EQ(index.size(), static_cast<std::int64_t>(sorted.size()));
            auto all = index.slice(0, index.size());
            ASSERT_EQ(all.size(), sorted.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                ASSERT_EQ(all[i].playerId, sorted[i].playerId) << "position " << i;
                // Slice offsets count from 0 but ranks from 1, so position 0 has rank 1.
                ASSERT_EQ(index.rankOf(sorted[i].playerId), static_cast<std::int64_t>(i) + 1);
            }
            auto mid = index.slice(1000, 20);
            ASSERT_EQ(mid.size(), 20u);
            EXPECT_EQ(mid[0].playerId, sorted[1000].playerId);
        }
    }
    // Ids are drawn from 1 to 3000, so this player was never set; rank 0 means not in the index.
    EXPECT_EQ(index.rankOf(999999), 0);
    EXPECT_TRUE(index.slice(index.size(), 5).empty());
}

TEST(RankIndex, SettingTheSameEntryAgainChangesNothing) {
    RankIndex index;
    index.set(1, 10, 1);
    index.set(2, 10, 2);
    index.set(1, 10, 1);
    EXPECT_EQ(index.size(), 2);
    EXPECT_EQ(index.rankOf(1), 1);
    index.set(1, 10, 3);  // reached again later: behind the earlier equal score
    EXPECT_EQ(index.rankOf(1), 2);
    EXPECT_EQ(index.size(), 2);
}
