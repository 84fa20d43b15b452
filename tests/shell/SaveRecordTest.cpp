// The save record: encoding, all-or-nothing decoding, entry splitting.
#include <gtest/gtest.h>

#include "runtime/Base64.h"
#include "shell/vo/SaveRecordVO.h"

using shell::SaveRecordVO;

// Fixes the text form of a save: encode writes the record as JSON wrapped in Base64, and decode
// reverses both steps. Decoding is strict about the whole and lenient about the parts: unreadable
// text or a member of the wrong type rejects the record, while a bad entry inside a list is
// dropped alone. Most faulty inputs are hand-written JSON passed through Base64, so that the fault
// lies in the layer under test.
TEST(SaveRecord, RoundTripKeepsTextsWithUnderscoresVersionAndClicks) {
    SaveRecordVO r;
    // The second entry has an empty text after its last underscore and is still valid.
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
    // The first two underscores separate type and id; everything after them is the text, including
    // further underscores.
    auto e = SaveRecordVO::splitEntry("1_3_a_b");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->id, 3);
    EXPECT_EQ(e->text, "a_b");
}

TEST(SaveRecord, NoClicksNoKeyAndNoVersionIsNull) {
    SaveRecordVO r;
    auto json = *rt::Base64::decode(r.encode());
    // Missing clicks leave out the key, whereas a missing version is written as null. Both come
    // back as empty optionals.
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
        R"({"gameData":["1_1_x"],"version":3})",
        R"({"gameData":["1_1_x"],"clickData":"300"})",
    };
    for (auto j : badJson) EXPECT_FALSE(SaveRecordVO::decode(rt::Base64::encode(j))) << j;
    auto ok = SaveRecordVO::decode(rt::Base64::encode(R"({"version":"v"})"));
    ASSERT_TRUE(ok);
    // A record without gameData is accepted, and hasGameData lets the caller tell an absent list
    // from an empty one.
    EXPECT_FALSE(ok->hasGameData);
}

TEST(SaveRecord, RejectionsNameTheirReason) {
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {"not base64 !!", "not Base64"},
        {rt::Base64::encode("{not json"), "not JSON"},
        {rt::Base64::encode("[1,2]"), "wrong member type"},
        {rt::Base64::encode(R"({"version":3})"), "wrong member type: version"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(SaveRecordVO::decode(c.text, &why));
        // The reason is matched as a part of the message, so the message may carry more detail.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " -> " << why;
    }
}

TEST(SaveRecord, BadListEntriesAreDroppedOneByOneAndTheRestKept) {
    struct Case {
        const char* json;
        std::vector<std::string> games;
        std::vector<int> clicks;
    } cases[] = {
        // Game texts that do not split into type_id_text go; the others stay.
        {R"({"gameData":["1_1_x", 5, "nounderscore", "a_1_x", "1_2_y"]})", {"1_1_x", "1_2_y"}, {}},
        // Reaction times outside the sampled range, wrapped-looking huge ones and non-integers go.
        {R"({"gameData":["1_1_x"],"clickData":[300, 4294967596, -300, 49, 5001, "400", 2.5, 50, 5000]})",
         {"1_1_x"}, {300, 50, 5000}},
        // More than are ever kept: the newest eleven.
        {R"({"clickData":[100,101,102,103,104,105,106,107,108,109,110,111,112]})",
         {}, {102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}},
        // Unknown members are ignored.
        {R"({"gameData":["1_1_x"],"future":{"a":1},"clickData":[700]})", {"1_1_x"}, {700}},
    };
    // The value 4294967596 is 2^32 + 300. Cut down to 32 bits before the range check, it would
    // pass as a second 300, but the expected list has just one. In the next case thirteen times
    // shrink to eleven, losing 100 and 101 from the front.
    for (const auto& c : cases) {
        auto r = SaveRecordVO::decode(rt::Base64::encode(c.json));
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->gameData, c.games) << c.json;
        // An absent list compares equal to an empty one here, as the first case has no clickData
        // at all.
        EXPECT_EQ(r->clickData.value_or(std::vector<int>{}), c.clicks) << c.json;
    }
}
