#pragma once
#include <string>

namespace pugi { class xml_node; }

namespace shell {

// One entry of the game list.
struct PlayVO {
    int type = 0;
    int id = 0;
    std::string name;
    int subject = 0;  // 1 Chinese, 2 Maths, 3 English, 0 none
    std::string url;

    // From a `play` element's attributes: gameType, gameID, gameName, subject (optional), gameUrl.
    static PlayVO parse(const pugi::xml_node& play);
};

}  // namespace shell
