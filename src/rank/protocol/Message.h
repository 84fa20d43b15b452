#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace rank {

class SError;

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
    // The transfer failed or the answer was not the server's: a parent should check the network.
    static constexpr const char* NETWORK_ERROR = "网络连接失败，请稍后再试";
    // A score that did not reach the server is kept and sent by itself later.
    static constexpr const char* SCORE_KEPT = "暂时无法提交，分数已保存，稍后自动提交";

    // Replaces each "{n}" by element n of parms (a single non-list value is a list of one; a missing
    // element gives an empty text).
    std::string getString(const std::string& res, const nlohmann::json& parms = nlohmann::json::array()) const;
    // The text of an error code; the code is read as an integer (anything not a number is 0).
    std::string getErrorMessage(const nlohmann::json& error) const;
    static int errorCode(const nlohmann::json& error);
    // The tip for a failed request: the text of its code, or NETWORK_ERROR when the server was
    // not reached or its answer could not be read (states -1 and -2 without a known code).
    std::string errorText(const SError& e) const;

private:
    Message() = default;
};

}  // namespace rank
