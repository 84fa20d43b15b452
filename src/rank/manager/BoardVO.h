#pragma once
#include <string>

namespace rank {

// One registered board. The server addresses it as the leaderboard game id plus `id`.
struct BoardVO {
    int id = 0;
    std::string name;
    bool override = false;  // sent with every upload to this board
    std::string prefix;     // shown before every score
    std::string suffix;     // shown after every score
    int multiple = 1;       // scores are multiplied by it for upload and divided for display
};

}  // namespace rank
