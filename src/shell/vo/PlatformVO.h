#pragma once
#include <array>
#include <string_view>

namespace shell {

// The known distribution channel ids.
struct PlatformVO {
    static constexpr std::array<std::string_view, 7> ALL = {"4399.280", "xiaomi.280", "baidu.280", "qq.280",
                                                           "anzhi.280", "mm.280", "wandoujia.280"};
};

}  // namespace shell
