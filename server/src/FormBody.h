#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rankd {

// application/x-www-form-urlencoded bodies. The server reads them itself because the HTTP
// library's own form parser refuses bodies above 8 KiB, below the protocol's body limit.
class FormBody {
public:
    // The decoded value of the first field called `name` ('+' and %20 both give a space);
    // nullopt when there is none or its escapes are broken.
    static std::optional<std::string> field(std::string_view body, std::string_view name);
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace rankd
