#include "shell/util/LangUtil.h"

namespace shell {

std::string LangUtil::getString(const std::string& res, const std::vector<std::optional<std::string>>& parms) {
    std::string out = res;
    for (std::size_t i = 0; i < parms.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        const std::string value = parms[i].value_or("");
        // Scan forward past each replacement so a value holding its own placeholder is left alone.
        for (std::size_t pos = out.find(key); pos != std::string::npos; pos = out.find(key, pos + value.size()))
            out.replace(pos, key.size(), value);
    }
    return out;
}

}  // namespace shell
