#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Container.h"

namespace rt { class TextField; }

namespace shell {

class PillButton;

// The parents' corner, over everything, opened from the settings box after the grown-up check.
// Two pages: 设置 (the leaderboard, house ads, promotion, music and effects switches and the daily
// limit) and 成长记录 (per game the scores of its last rounds, minutes a day, this week's rounds,
// and the export to the documents folder). Switches are named leaderboard_btn, ads_btn, promo_btn,
// music_btn, effects_btn; limits limit_0, limit_15 ... limit_60; tabs settings_tab, progress_tab;
// games game_<id>; export_btn and close_btn.
class ParentsCorner : public rt::Container {
public:
    ParentsCorner();
    ~ParentsCorner() override;
    std::string className() const override { return "ParentsCorner"; }

    // The corner on the display root (one at a time); close() takes it off.
    static void open();
    static void close();
    static std::shared_ptr<ParentsCorner> shown();

    void showSettings();
    void showProgress(int gameId = -1);

private:
    void build();
    void refreshSwitches();
    void exportCsv();
    void toast(const std::string& text);  // a tip inside the corner, which lies above the app's tips
    std::shared_ptr<rt::Container> page_;
    std::shared_ptr<PillButton> settingsTab_, progressTab_;
    std::vector<std::pair<std::string, std::shared_ptr<PillButton>>> switches_;
    std::vector<std::pair<int, std::shared_ptr<PillButton>>> limits_;
    std::shared_ptr<rt::TextField> todayTxt_;
    int gameId_ = -1;
    float W_ = 1024, H_ = 768;
    std::shared_ptr<rt::Container> toast_;
    rt::TimerScope timers_;
};

}  // namespace shell
