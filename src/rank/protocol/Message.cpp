/*
 * Makes the texts of tips for results and failed requests. errorText is the entry for a failure:
 * it takes the code's text from getErrorMessage and falls back to the network text when the code
 * says nothing and the state shows a failed transfer. getString fills numbered places in a text.
 */
#include "rank/protocol/Message.h"

#include <cctype>
#include <map>

#include "rank/protocol/ErrorConst.h"
#include "rank/records/RecordFields.h"
#include "rank/records/SError.h"

namespace rank {

Message& Message::I() {
    static Message m;
    return m;
}

// Reads the text once from left to right, so a "{0}" inside an inserted value is not replaced
// again. Braces without a plain number, such as "{}" or "{a}", are copied as they are.
std::string Message::getString(const std::string& res, const nlohmann::json& parms) const {
    nlohmann::json list = parms.is_array() ? parms : nlohmann::json::array({parms});
    std::string out;
    out.reserve(res.size());
    for (size_t i = 0; i < res.size();) {
        if (res[i] == '{') {
            size_t j = i + 1;
            while (j < res.size() && std::isdigit(static_cast<unsigned char>(res[j]))) ++j;
            // At most nine digits are accepted, so the number fits even a 32-bit unsigned long and
            // stoul cannot throw for its size. For "{12}" at i = 0, j stops at 3 and the count is
            // 2.
            if (j > i + 1 && j < res.size() && res[j] == '}' && j - i - 1 <= 9) {
                size_t index = std::stoul(res.substr(i + 1, j - i - 1));
                if (index < list.size()) out += RecordFields::toText(list[index]);
                i = j + 1;
                continue;
            }
        }
        out += res[i++];
    }
    return out;
}

int Message::errorCode(const nlohmann::json& error) { return RecordFields::toInt(error); }

std::string Message::getErrorMessage(const nlohmann::json& error) const {
    static const std::map<int, const char*> texts = {
        {ErrorConst::Invalid_PlayerName, "无效昵称"},
        {ErrorConst::Invalid_UserName, "无效用户名"},
        {ErrorConst::Invalid_PassWorld, "无效密码"},
        {ErrorConst::Invalid_ByteArray, "无效序列化"},
        {ErrorConst::Server_Connection_Error, "链接不上服务器"},
        {ErrorConst::Server_Request_Often, "调用太频繁"},
        {ErrorConst::Server_SQL_Tabel_Error, "数据表不存在"},
        {ErrorConst::Server_Save_Id_Erro, "存储ID错误"},
        {ErrorConst::Server_No_Load_Data, "没有存储数据"},
        {ErrorConst::Server_Achievements_Id_Error, "没有该成就"},
        {ErrorConst::Server_Rank_No_Exist, "排行榜不存在"},
        {ErrorConst::Server_Get_Rank_Error, "获取排名失败"},
        {ErrorConst::Server_PlayerName_Repeat, "用户名已经存在"},
        {ErrorConst::Server_PlayerName_No_Exist, "用户名不存在"},
        {ErrorConst::Invalid_PassWorld_Or_UserName, "无效密码或用户名"},
    };
    auto it = texts.find(errorCode(error));
    return it == texts.end() ? UNKNOWN_ERROR : it->second;
}

std::string Message::errorText(const SError& e) const {
    std::string text = getErrorMessage(e.error);
    // A known code keeps its own text whatever the state: state -1 with code 10000 shows that
    // code's text, while state -1 with code 0 shows NETWORK_ERROR.
    if (text == UNKNOWN_ERROR && (e.state == -1 || e.state == -2)) text = NETWORK_ERROR;
    return text;
}

}  // namespace rank
