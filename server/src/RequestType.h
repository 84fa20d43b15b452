#pragma once
#include <cstdint>

namespace rankd {

// The protocol's request types, as numbered on the wire.
enum class RequestType : std::int64_t {
    None = 0,  // missing or not a number
    Register = 1,
    ChangeName = 2,
    Upload = 3,
    Ranks = 4,
    Login = 5,
    AroundMe = 6,
    Save = 7,
    Load = 8,
    UpdateAchievement = 9,
    ListAchievements = 10,
};

constexpr std::int64_t wire(RequestType t) {
    return static_cast<std::int64_t>(t);
}

}  // namespace rankd
