/*
 * Fills numbered placeholders in one pass from left to right, so braces inside an inserted value
 * are not expanded again.
 */
#include "gamebase/utils/LangUtil.h"

#include <cctype>

namespace gamebase {

std::string LangUtil::getString(const std::string& text, const std::vector<std::string>& params) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t j = i + 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // At most eight digits pass, which keeps std::stoul in range; "{}", "{x}" and an
            // unclosed "{1" are copied as they stand.
            if (j > i + 1 && j < text.size() && text[j] == '}' && j - i - 1 < 9) {
                size_t idx = std::stoul(text.substr(i + 1, j - i - 1));
                if (idx < params.size()) out += params[idx];
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace gamebase
