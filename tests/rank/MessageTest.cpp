/*
 * Checks how Message fills numbered placeholders in its texts and how it turns an error value from
 * the server into a message for the player, with a fallback text for values that hold no known
 * code.
 */
#include <gtest/gtest.h>

#include "rank/protocol/ErrorConst.h"
#include "rank/protocol/Message.h"

using nlohmann::json;
using rank::Message;

TEST(Message, GetStringReplacesPlaceholders) {
    const auto& m = Message::I();
    // A single value that is not an array fills {0}.
    EXPECT_EQ(m.getString(Message::UPLOAD_SCORE_RESULT, 3), "分数提交成功，当前排名第3名");
    EXPECT_EQ(m.getString("{1}-{0}-{1}", json::array({"a", "b"})), "b-a-b");
    EXPECT_EQ(m.getString("x{2}y", json::array({"a"})), "xy");  // a missing element gives nothing
    EXPECT_EQ(m.getString("{0}{", "v"), "v{");
    // The index is too large for a 64-bit integer, so the placeholder stays as written.
    EXPECT_EQ(m.getString("{99999999999999999999}", 1), "{99999999999999999999}");
}

TEST(Message, ErrorTextsByCode) {
    struct Case {
        json error;
        const char* text;
    };
    const Case cases[] = {
        {1000, "无效昵称"},
        {1001, "无效用户名"},
        {1002, "无效密码"},
        {1003, "无效序列化"},
        {10000, "链接不上服务器"},
        {10001, "调用太频繁"},
        {10002, "数据表不存在"},
        {10003, "存储ID错误"},
        {10004, "没有存储数据"},
        {10005, "没有该成就"},
        {11000, "排行榜不存在"},
        {11001, "获取排名失败"},
        {12000, "用户名已经存在"},
        {12001, "用户名不存在"},
        {12002, "无效密码或用户名"},
        {"12000", "用户名已经存在"},  // raw answer text holding a code
        {42, "未知错误"},
        {"connection refused", "未知错误"},
        {nullptr, "未知错误"},
        {12002.0, "无效密码或用户名"},
    };
    // Numeric text and whole floating-point numbers count as codes too.
    for (const auto& c : cases) EXPECT_EQ(Message::I().getErrorMessage(c.error), c.text) << c.error;
    EXPECT_EQ(rank::ErrorConst::Server_Request_Often, 10001);
}
