#pragma once

namespace rank {

// Error codes: 1000s are found by the client, 10000s and up are reported by the server.
class ErrorConst {
public:
    static constexpr int Invalid_PlayerName = 1000;
    static constexpr int Invalid_UserName = 1001;
    static constexpr int Invalid_PassWorld = 1002;
    static constexpr int Invalid_ByteArray = 1003;
    static constexpr int Server_Connection_Error = 10000;
    static constexpr int Server_Request_Often = 10001;
    static constexpr int Server_SQL_Tabel_Error = 10002;
    static constexpr int Server_Save_Id_Erro = 10003;
    static constexpr int Server_No_Load_Data = 10004;
    static constexpr int Server_Achievements_Id_Error = 10005;
    static constexpr int Server_Rank_No_Exist = 11000;
    static constexpr int Server_Get_Rank_Error = 11001;
    static constexpr int Server_PlayerName_Repeat = 12000;
    static constexpr int Server_PlayerName_No_Exist = 12001;
    static constexpr int Invalid_PassWorld_Or_UserName = 12002;
};

}  // namespace rank
