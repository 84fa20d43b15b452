#pragma once
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The shell's fixed texts and their formatting.
class LangUtil {
public:
    static inline const std::string TIPS_LOAD_GAME_FAIL = "加载游戏失败";
    static inline const std::string TIPS_QUIT_GAME = "再按一次将退出应用";
    static inline const std::string SHARE = "嘿嘿，我在《{0}-{1}》中获得{2}分，谁比我厉害呢？";
    static inline const std::string SHARE2 = "嘿嘿，我在《{0}-{1}》中获得了胜利，无人能及！";
    static inline const std::string TIPS_PICTURE_SAVED = "图片已保存到{0}";
    static inline const std::string TIPS_PICTURE_NOT_SAVED = "图片没能保存";

    // Replaces every {i} by the text of value i (nothing for a value that is none); placeholders
    // without a value stay.
    static std::string getString(const std::string& res, const std::vector<std::optional<std::string>>& parms);
    static std::string getString(const std::string& res, const std::optional<std::string>& one) {
        return getString(res, std::vector<std::optional<std::string>>{one});
    }
    static std::string getString(const std::string& res) { return res; }
};

}  // namespace shell
