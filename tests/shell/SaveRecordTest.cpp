// The save record: encoding, all-or-nothing decoding, entry splitting.
#include <gtest/gtest.h>

#include "runtime/Base64.h"
#include "shell/vo/SaveRecordVO.h"

using shell::SaveRecordVO;

TEST(SaveRecord, RoundTripKeepsTextsWithUnderscoresVersionAndClicks) {
    SaveRecordVO r;
    r.gameData = {"1_3_a_b", "1_5_"};
    r.version = "2.8";
    r.clickData = std::vector<int>{300, 1200};
    auto text = r.encode();
    auto json = rt::Base64::decode(text);
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"gameData\":[\"1_3_a_b\",\"1_5_\"]"), std::string::npos);
    auto back = SaveRecordVO::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameData, r.gameData);
    EXPECT_EQ(back->version, "2.8");
    EXPECT_EQ(back->clickData, r.clickData);
    auto e = SaveRecordVO::splitEntry("1_3_a_b");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->id, 3);
    EXPECT_EQ(e->text, "a_b");
}

TEST(SaveRecord, NoClicksNoKeyAndNoVersionIsNull) {
    SaveRecordVO r;
    auto json = *rt::Base64::decode(r.encode());
    EXPECT_EQ(json.find("clickData"), std::string::npos);
    EXPECT_NE(json.find("\"version\":null"), std::string::npos);
    auto back = SaveRecordVO::decode(r.encode());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->clickData);
    EXPECT_FALSE(back->version);
}

TEST(SaveRecord, DamagedContentIsRejectedWhole) {
    const char* bad[] = {
        "not base64 !!",
        "",  // empty decodes to nothing parseable
    };
    for (auto b : bad) EXPECT_FALSE(SaveRecordVO::decode(b)) << b;
    const char* badJson[] = {
        "{not json",
        "[1,2]",
        R"({"gameData":"1_1_x"})",
        R"({"gameData":["1_1_x", 5]})",
        R"({"gameData":["nounderscore"]})",
        R"({"gameData":["a_1_x"]})",
        R"({"gameData":["1_1_x"],"version":3})",
        R"({"gameData":["1_1_x"],"clickData":[1,"2"]})",
    };
    for (auto j : badJson) EXPECT_FALSE(SaveRecordVO::decode(rt::Base64::encode(j))) << j;
    auto ok = SaveRecordVO::decode(rt::Base64::encode(R"({"version":"v"})"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->hasGameData);
}
