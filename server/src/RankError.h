#pragma once
#include <stdexcept>

namespace rankd {

// Protocol error codes the server answers with (state 1, error = code).
namespace code {
inline constexpr int InvalidPlayerName = 1000;
inline constexpr int InvalidUserName = 1001;
inline constexpr int InvalidPassword = 1002;
inline constexpr int InvalidRequest = 1003;
inline constexpr int StorageFailed = 10000;
inline constexpr int TooOften = 10001;
inline constexpr int WrongSaveId = 10003;
inline constexpr int NoLoadData = 10004;
inline constexpr int NoSuchAchievement = 10005;
inline constexpr int NoSuchBoard = 11000;
inline constexpr int NameTaken = 12000;
inline constexpr int NoSuchUser = 12001;
inline constexpr int WrongPassword = 12002;
}  // namespace code

// Thrown by request handling to answer with an error code; a write that throws is rolled back.
class RankError : public std::runtime_error {
public:
    explicit RankError(int code) : std::runtime_error("rank error"), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace rankd
