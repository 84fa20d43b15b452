#pragma once
#include <optional>
#include <string>

namespace rt {

class Base64 {
public:
    static std::string encode(const std::string& bytes);
    static std::optional<std::string> decode(const std::string& text);  // ignores whitespace; nullopt when invalid
};

}  // namespace rt
