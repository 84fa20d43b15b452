#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace rank {

// The client's text table: prompts, results and the text of each error code.
class Message {
public:
    static Message& I();

    static constexpr const char* INPUT_USERNAME = "请输入用户名";
    static constexpr const char* INPUT_PLAYERNAME = "请输入昵称";
    static constexpr const char* INPUT_PASSWORD = "请输入密码";
    static constexpr const char* INPUT_PASSWORD_AGAIN = "请再次输入密码";
    static constexpr const char* INPUT_PASSWORD_CONFIRM = "两次输入的密码不一致";
    static constexpr const char* LOGIN_RESULT = "成功登陆";
    static constexpr const char* LOGIN_ERROR = "登陆失败";
    static constexpr const char* TIME_OUT = "超时，请稍后再试";
    static constexpr const char* UPLOAD_SCORE_RESULT = "分数提交成功，当前排名第{0}名";
    static constexpr const char* UNKNOWN_ERROR = "未知错误";
    // The installation names no leaderboard server (rank_url in kelvanto.conf).
    static constexpr const char* NOT_SET_UP = "排行榜还没有设置";

    // Replaces each "{n}" by element n of parms (a single non-list value is a list of one; a missing
    // element gives an empty text).
    std::string getString(const std::string& res, const nlohmann::json& parms = nlohmann::json::array()) const;
    // The text of an error code; the code is read as an integer (anything not a number is 0).
    std::string getErrorMessage(const nlohmann::json& error) const;
    static int errorCode(const nlohmann::json& error);

private:
    Message() = default;
};

}  // namespace rank
