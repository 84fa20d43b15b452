/*
 * Checks, without a server, how fill() turns a JSON answer into a record: conversion between
 * types, neutral values for malformed members, and nested rows. The tests fill fresh records from
 * literals, so a field that fill() does not touch shows its default.
 */
#include <gtest/gtest.h>

#include "rank/records/SAchievements.h"
#include "rank/records/SError.h"
#include "rank/records/SLoad.h"
#include "rank/records/SRanks.h"
#include "rank/records/SRegister.h"

using nlohmann::json;
using namespace rank;

TEST(Records, RankFieldsConvertToTheirTypes) {
    SRank r;
    // Members arrive in other types than the fields have: the number 17 becomes the text "17", 1
    // becomes true and "3" becomes 3. The score 1200.7 is cut to 1200, not rounded, and an unknown
    // member is passed over.
    r.fill({{"playerId", 17}, {"isBreaking", 1}, {"rank", "3"}, {"playerName", "Mia"}, {"topScore", 1200.7},
            {"state", 0}, {"type", 3}, {"unknown", "ignored"}});
    EXPECT_EQ(r.playerId, "17");
    EXPECT_TRUE(r.isBreaking);
    EXPECT_EQ(r.rank, 3);
    EXPECT_EQ(r.playerName, "Mia");
    EXPECT_EQ(r.topScore, 1200);
    EXPECT_EQ(r.type, 3);
}

TEST(Records, MalformedMembersGiveNeutralValues) {
    SRank r;
    // The text "false" must read as false, so a string is not taken as true merely for being
    // non-empty.
    r.fill({{"rank", "third"}, {"topScore", json::array({1})}, {"playerName", nullptr}, {"isBreaking", "false"}});
    EXPECT_EQ(r.rank, 0);
    EXPECT_EQ(r.topScore, 0);
    EXPECT_EQ(r.playerName, "");
    EXPECT_FALSE(r.isBreaking);
    SRank fromText;
    // An answer that is not an object at all leaves the defaults in place.
    fromText.fill("not an object");
    EXPECT_EQ(fromText.rank, 0);
}

TEST(Records, RanksRebuildRowsInServerOrderAndMyRank) {
    SRanks rs;
    // Rank 2 is listed before rank 1 on purpose: rows keep their place in the array and are not
    // sorted by rank.
    rs.fill({{"len", 2},
             {"ranks", json::array({{{"rank", 2}, {"playerName", "b"}}, {{"rank", 1}, {"playerName", "a"}}})},
             {"myRank", {{"rank", 5}, {"topScore", 40}}}});
    ASSERT_EQ(rs.ranks.size(), 2u);
    EXPECT_EQ(rs.ranks[0].playerName, "b");
    EXPECT_EQ(rs.ranks[1].rank, 1);
    EXPECT_EQ(rs.myRank.rank, 5);
    EXPECT_EQ(rs.myRank.topScore, 40);
    EXPECT_EQ(rs.len, 2);
}

TEST(Records, EmptyOrMissingMyRankLeavesTheEmptyRecord) {
    // Three shapes must end alike: an empty object, no such member, and a number where an object
    // belongs.
    for (const json& answer : {json{{"myRank", json::object()}}, json{{"state", 0}}, json{{"myRank", 3}}}) {
        SRanks rs;
        rs.fill(answer);
        EXPECT_EQ(rs.myRank.rank, 0) << answer;
        EXPECT_EQ(rs.myRank.playerId, "") << answer;
        EXPECT_TRUE(rs.ranks.empty()) << answer;
    }
}

TEST(Records, AchievementsAndLoadAndRegister) {
    SAchievements as;
    as.fill({{"len", 1},
             {"achievements", json::array({{{"name", "first"}, {"maxPoint", 10}, {"point", 3}, {"aid", 50001},
                                            {"complete", 0}, {"score", 5}, {"aType", 1},
                                            {"achievementExData", "x"}, {"value", "v"}}})}});
    ASSERT_EQ(as.achievements.size(), 1u);
    const auto& a = as.achievements[0];
    EXPECT_EQ(a.name, "first");
    EXPECT_EQ(a.maxPoint, 10);
    EXPECT_EQ(a.point, 3);
    EXPECT_EQ(a.aid, 50001);
    EXPECT_EQ(a.score, 5);
    EXPECT_EQ(a.aType, 1);
    EXPECT_EQ(a.achievementExData, "x");
    EXPECT_EQ(a.value, "v");

    SLoad l;
    // A number in a text field is turned into text, so 7 reads back as "7".
    l.fill({{"value1", "a"}, {"value2", ""}, {"value3", 7}});
    EXPECT_EQ(l.value1, "a");
    EXPECT_EQ(l.value3, "7");

    SRegister reg;
    reg.fill({{"Kid", "abc"}, {"playerId", "9"}, {"playerName", "Tom"}});
    EXPECT_EQ(reg.Kid, "abc");
    EXPECT_EQ(reg.playerId, "9");
    EXPECT_EQ(reg.playerName, "Tom");
}

TEST(Records, ErrorTakesTheServersCodeAndType) {
    SError e;
    e.fill({{"state", 1}, {"type", 5}, {"error", 12002}});
    EXPECT_EQ(e.state, 1);
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.error, 12002);
    // The answer carries no caller's datum, so fill() leaves this empty; the request tests see it
    // set by the time the error callback runs.
    EXPECT_FALSE(e.dataEx.has_value());
}
