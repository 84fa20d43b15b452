#pragma once
#include <string>

namespace spread {

// One promoted app: "id||gameName||imgUrl||gameUrl"; fields a line lacks are empty.
struct SpreadVO {
    int id = 0;
    std::string gameName;
    std::string imgUrl;
    std::string gameUrl;
    // False when the id is not an integer.
    static bool parse(const std::string& line, SpreadVO& out);
};

}  // namespace spread
