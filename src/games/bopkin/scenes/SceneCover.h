#pragma once
#include <memory>
#include <string>

#include "gamebase/display/ui/SceneCoverBase.h"
#include "runtime/FileStore.h"

namespace bopkin {

// The title screen. The first start loads the question bank; a bank that cannot be used leaves
// the start button dead for the rest of the launch.
class SceneCover : public gamebase::SceneCoverBase {
public:
    static constexpr const char* BANK_FILE = "chengyu/word.txt";
    static constexpr const char* LOAD_FAILED_TIP = "加载题库失败，请退出游戏。";

    SceneCover() : SceneCoverBase("bopkin.scene_cover") {}
    void destory() override;

protected:
    void created() override;
    void onStart() override;

private:
    void loaded(const std::string& text);
    void failed(const std::string& why);
    void disableStart();
    rt::FileStore::ReadHandle read_;
};

}  // namespace bopkin
