#pragma once
#include <string>
#include <vector>

namespace gamebase {

class LangUtil {
public:
    static constexpr const char* LOAD_QUESTION_ERROR = "加载题库失败，请退出游戏。";
    // Replaces every "{i}" by params[i]; an index without a value becomes the empty text.
    // A single value is a list of one: getString(t, {v}).
    static std::string getString(const std::string& text, const std::vector<std::string>& params = {});
};

}  // namespace gamebase
