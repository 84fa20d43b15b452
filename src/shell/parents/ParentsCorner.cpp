/*
 * Puts the parents' overlay on the stage and shows one page at a time beneath fixed tabs. The
 * stage holds the corner while current() only watches it, and open() and close() keep the back key
 * listener in step with it. The settings page writes each tap straight to core::UserSettings and
 * repaints from there, so the buttons hold no truth of their own. The progress page is built anew
 * from ProgressLog whenever it is opened or another game is picked.
 */
#include "shell/parents/ParentsCorner.h"

#include <cmath>

#include "core/UserSettings.h"
#include "core/WallClock.h"
#include "remote/manager/AdvertisementManager.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/MinutesChart.h"
#include "shell/parents/ParentsArt.h"
#include "shell/parents/PillButton.h"
#include "shell/parents/PlayLimit.h"
#include "shell/parents/ProgressLog.h"
#include "shell/parents/ScoreChart.h"
#include "shell/parents/WeekTable.h"
#include "spread/SpreadManager.h"

namespace shell {

namespace {
using A = ParentsArt;
using Setting = core::UserSettings::Kind;
constexpr float MARGIN = 22, GAP = 16;
constexpr double TOAST_MS = 3000;

// Weak, so this reference never keeps a corner alive after it has left the stage, and shown() then
// gives null.
std::weak_ptr<ParentsCorner>& current() {
    static std::weak_ptr<ParentsCorner> c;
    return c;
}
// Zero stands for no listener, which close() tests before removing one.
rt::ListenerId& backId() {
    static rt::ListenerId id = 0;
    return id;
}
constexpr int BACK_PRIORITY = 90;  // above the key manager's, below the grown-up check's

struct SwitchDef {
    const char* name;
    const char* label;
    const char* note;
    Setting kind;
};
// The order counts: showSettings() fills switches_ in this order and refreshSwitches() pairs
// button i with row i to find its setting. A further row also needs room in the row height, which
// is worked out for five switches and the limit row.
const SwitchDef SWITCHES[] = {
    {"leaderboard_btn", "排行榜", "登录、注册和上传成绩", Setting::Leaderboard},
    {"ads_btn", "游戏内广告", "关掉后不请求也不显示", Setting::HouseAds},
    {"promo_btn", "更多游戏推荐", "关掉后不请求也不显示", Setting::Promotion},
    {"music_btn", "音乐", "地图和游戏里的背景音乐", Setting::Music},
    {"effects_btn", "音效", "按键声和游戏音效", Setting::Effects},
};
}  // namespace

ParentsCorner::ParentsCorner() {
    name = "ParentsCorner";
    W_ = static_cast<float>(AppVO::STAGE_WIDTH);
    H_ = static_cast<float>(AppVO::STAGE_HEIGHT);
    // The size must be set before this, as the layout is computed from W_ and H_, and the tabs
    // must exist before showSettings() marks one as selected.
    build();
    showSettings();
}

ParentsCorner::~ParentsCorner() = default;

void ParentsCorner::open() {
    if (!rt::Runtime::exists()) return;
    // Takes off a corner that is still open along with its key listener, so a second call cannot
    // leave two of either.
    close();
    auto c = std::make_shared<ParentsCorner>();
    // The corner is a child of the stage and not of the root, so it copies the root's scale and
    // offset to line up with the app's own coordinates. If the root is gone it keeps its default
    // transform.
    if (auto root = AppVO::ROOT.lock()) {
        c->scaleX = root->scaleX;
        c->scaleY = root->scaleY;
        c->x = root->x;
        c->y = root->y;
    }
    auto& stage = rt::Runtime::current().stage();
    stage.addChild(c);
    current() = c;
    // The back key (released) closes the corner, and neither the box beneath nor the quit tip sees it.
    backId() = stage.addEventListener(rt::KeyboardEvent::KEY_UP, [](rt::Event& e) {
        auto* k = dynamic_cast<rt::KeyboardEvent*>(&e);
        // Other keys go on to their listeners untouched; only the back key is stopped and closes
        // the corner.
        if (!k || k->keyCode != rt::KeyboardEvent::BACK) return;
        e.stopImmediatePropagation();
        ParentsCorner::close();
    }, false, BACK_PRIORITY);
}

void ParentsCorner::close() {
    // With nothing open the id is 0 and current() locks to null, so a call has no effect. The
    // listener goes even if the corner itself was released some other way.
    if (backId() && rt::Runtime::exists()) rt::Runtime::current().stage().removeEventListener(backId());
    backId() = 0;
    if (auto c = current().lock()) {
        c->removeFromParent();
        // Released on the next frame: close is called from the corner's own button.
        if (rt::Runtime::exists()) rt::Runtime::current().clock().setTimeout(0, [keep = c] {});
    }
    current().reset();
}

std::shared_ptr<ParentsCorner> ParentsCorner::shown() { return current().lock(); }

// Adds the parts that stay for the corner's whole life. Pages are added to the corner after them
// and replaced without touching them.
void ParentsCorner::build() {
    auto s = std::make_shared<rt::Shape>();
    s->fillRect(0, 0, W_, H_, 0x000000, 0.55f);
    A::box(*s, MARGIN, MARGIN, W_ - 2 * MARGIN, H_ - 2 * MARGIN, 40, A::CREAM, true);
    addChild(s);
    auto title = A::label("家长中心", 34, 240, 48, A::OUTLINE, true, rt::TextField::Align::Left);
    title->x = MARGIN + 30;
    title->y = MARGIN + 20;
    addChild(title);
    settingsTab_ = std::make_shared<PillButton>("settings_tab", "设置", 150, 58, A::GREY, 26);
    settingsTab_->x = MARGIN + 220;
    settingsTab_->y = MARGIN + 14;
    settingsTab_->onTap = [this] { showSettings(); };
    addChild(settingsTab_);
    progressTab_ = std::make_shared<PillButton>("progress_tab", "成长记录", 170, 58, A::GREY, 26);
    progressTab_->x = MARGIN + 386;
    progressTab_->y = MARGIN + 14;
    // Comes back to the game shown last. Until there is one gameId_ is -1, and showProgress()
    // picks the first game of the log.
    progressTab_->onTap = [this] { showProgress(gameId_); };
    addChild(progressTab_);
    auto closeBtn = std::make_shared<PillButton>("close_btn", "×", 72, 72, A::CORAL, 42);
    closeBtn->x = W_ - MARGIN - 72 - 10;
    closeBtn->y = MARGIN + 8;
    closeBtn->onTap = [] { ParentsCorner::close(); };
    addChild(closeBtn);
}

void ParentsCorner::showSettings() {
    settingsTab_->setSelected(true, A::SKY);
    progressTab_->setSelected(false, A::SKY);
    if (page_) page_->removeFromParent();
    page_ = std::make_shared<rt::Container>();
    page_->name = "settings_page";
    addChild(page_);
    // These lists hold buttons of the page just removed. Without clearing, the new buttons would
    // be appended behind the old ones and refreshSwitches() would pair the wrong buttons with
    // SWITCHES.
    switches_.clear();
    limits_.clear();

    const float top = MARGIN + 96, left = MARGIN + 30, inner = W_ - 2 * MARGIN - 60;
    // The divisor leaves room for five switch rows and the taller limit row. On a stage 768 high,
    // (768 - 118 - 22 - 30) / 6.5 gives 92 and the cap of 86 applies; at 700 high the rows shrink
    // to about 81.5.
    const float rowH = std::min(86.0f, (H_ - top - MARGIN - 30) / 6.5f);
    auto s = std::make_shared<rt::Shape>();
    page_->addChild(s);
    for (std::size_t i = 0; i < std::size(SWITCHES); ++i) {
        const auto& d = SWITCHES[i];
        const float rowY = top + rowH * static_cast<float>(i);
        A::box(*s, left, rowY, inner, rowH - 8, 22, A::PAPER);
        auto l = A::label(d.label, 26, 260, 38, A::OUTLINE, true, rt::TextField::Align::Left);
        l->x = left + 24;
        l->y = rowY + (rowH - 8 - 38) / 2;
        page_->addChild(l);
        auto n = A::label(d.note, 19, inner - 480, 30, 0x7a5a3a, false, rt::TextField::Align::Left);
        n->x = left + 230;
        n->y = rowY + (rowH - 8 - 30) / 2;
        page_->addChild(n);
        auto b = std::make_shared<PillButton>(d.name, "", 120, rowH - 20, A::GREY, 24);
        b->x = left + inner - 140;
        b->y = rowY + 6;
        const Setting kind = d.kind;
        b->onTap = [this, kind] {
            auto& u = core::UserSettings::I();
            // The value is flipped first and read again below, so hiding runs only when the switch
            // has just gone off.
            u.set(kind, !u.on(kind));
            // Off takes away what is on screen now, too.
            if (!u.on(kind) && kind == Setting::HouseAds) remote::AdvertisementManager::I().hideBanner();
            if (!u.on(kind) && kind == Setting::Promotion && spread::SpreadManager::exists()) spread::SpreadManager::I().hide();
            refreshSwitches();
        };
        page_->addChild(b);
        switches_.emplace_back(d.name, b);
    }
    const float limitY = top + rowH * static_cast<float>(std::size(SWITCHES));
    // Taller than a switch row by 30, because the title and today's minutes stand one below the
    // other.
    const float limitH = rowH + 30;
    A::box(*s, left, limitY, inner, limitH - 8, 22, A::PAPER);
    auto l = A::label("每天游戏时间", 26, 220, 38, A::OUTLINE, true, rt::TextField::Align::Left);
    l->x = left + 24;
    l->y = limitY + 8;
    page_->addChild(l);
    todayTxt_ = A::label("", 19, 400, 30, 0x7a5a3a, false, rt::TextField::Align::Left);
    todayTxt_->name = "today_txt";
    todayTxt_->x = left + 24;
    todayTxt_->y = limitY + 48;
    page_->addChild(todayTxt_);
    // Laid out for five limits, a count that both this line and bx rely on, so it must match
    // UserSettings::LIMITS. The texts keep 300 units on the left: with inner = 920 the share is
    // 620 / 5 - 10 = 114, which the cap cuts to 104.
    const float bw = std::min(104.0f, (inner - 300) / 5 - 10);
    float bx = left + inner - 5 * (bw + 10) - 10;
    for (int m : core::UserSettings::LIMITS) {
        auto b = std::make_shared<PillButton>("limit_" + std::to_string(m), m ? std::to_string(m) + " 分" : "不限", bw,
                                              58, A::GREY, 22);
        b->x = bx;
        b->y = limitY + (limitH - 8 - 58) / 2;
        bx += bw + 10;
        b->onTap = [this, m] {
            // Stores the limit before the repaint, since the highlight goes to the button whose
            // minutes equal the stored value.
            core::UserSettings::I().setDailyLimit(m);
            refreshSwitches();
        };
        page_->addChild(b);
        limits_.emplace_back(m, b);
    }
    refreshSwitches();
}

// Repaints the settings page from the stored settings. It has to run after each change and once
// after the page is built, because the switch buttons start with an empty label. Today's minutes
// are as of this call and do not run on by themselves.
void ParentsCorner::refreshSwitches() {
    auto& u = core::UserSettings::I();
    for (std::size_t i = 0; i < switches_.size(); ++i) {
        const bool on = u.on(SWITCHES[i].kind);
        switches_[i].second->setSelected(on, A::GRASS);
        switches_[i].second->setLabel(on ? "开" : "关");
    }
    for (auto& [m, b] : limits_) b->setSelected(u.dailyLimit() == m, A::SUN);
    if (todayTxt_) {
        // Whole minutes, rounded down: 119999 ms reads as 1. An allowance of 0 means no limit, and
        // the second half of the sentence is then left out.
        const long long played = PlayLimit::I().playedMs() / 60000;
        const long long allowance = PlayLimit::I().allowanceMs() / 60000;
        todayTxt_->setText("今天已玩 " + std::to_string(played) + " 分钟" +
                           (allowance ? "，可玩 " + std::to_string(allowance) + " 分钟" : std::string()));
    }
}

void ParentsCorner::showProgress(int gameId) {
    settingsTab_->setSelected(false, A::SKY);
    progressTab_->setSelected(true, A::SKY);
    if (page_) page_->removeFromParent();
    page_ = std::make_shared<rt::Container>();
    page_->name = "progress_page";
    addChild(page_);
    // Together with todayTxt_ below, these would keep widgets of the removed settings page alive.
    switches_.clear();
    limits_.clear();
    todayTxt_.reset();

    auto& log = ProgressLog::I();
    const auto games = log.games();
    // A negative id means no game was chosen, so the log's first one is taken. With an empty log
    // it stays negative and the score chart gets no rounds.
    if (gameId < 0 && !games.empty()) gameId = games.front().first;
    gameId_ = gameId;
    const float left = MARGIN + 24, inner = W_ - 2 * MARGIN - 48, top = MARGIN + 92;
    std::string gameName;
    float gx = left;
    for (auto& [id, n] : games) {
        // Counts three bytes per character, the UTF-8 length of common Chinese characters: a name
        // of four is 12 bytes and gives 40 + 26 * 4 = 144.
        const float w = 40 + 26 * static_cast<float>(n.size() / 3);
        // The row stops before the export button, which takes 160 units at the right end plus a
        // gap of 10.
        if (gx + w > left + inner - 170) break;
        auto b = std::make_shared<PillButton>("game_" + std::to_string(id), n, w, 48, A::GREY, 22);
        b->x = gx;
        b->y = top;
        b->setSelected(id == gameId, A::VIOLET);
        // Captured by value, because the tap rebuilds the page and drops the very button that
        // holds this handler.
        const int gid = id;
        b->onTap = [this, gid] { showProgress(gid); };
        page_->addChild(b);
        gx += w + 10;
        if (id == gameId) gameName = n;
    }
    auto exp = std::make_shared<PillButton>("export_btn", "导出表格", 160, 48, A::WATER, 22);
    exp->x = left + inner - 160;
    exp->y = top;
    exp->onTap = [this] { exportCsv(); };
    page_->addChild(exp);

    // Read once, so that the minutes chart and the week table work from the same moment even
    // around midnight.
    const std::time_t now = core::WallClock::I().now();
    const float chartsY = top + 62, bottom = H_ - MARGIN - 20;
    // The charts take a little over half of the height, or exactly half on a low stage, less the
    // gap. On a stage 768 high, 534 * 0.54 rounds down to 288 and leaves 246 for the table.
    const float chartH = std::floor((bottom - chartsY - GAP) * (H_ < 700 ? 0.5f : 0.54f));
    const float chartW = (inner - GAP) / 2;
    // Without a chosen name the title falls back to a general word, and a negative id passes an
    // empty list instead of asking the log.
    auto score = std::make_shared<ScoreChart>(chartW, chartH, gameName.empty() ? "游戏" : gameName,
                                              gameId >= 0 ? log.lastRounds(gameId, ScoreChart::ROUNDS)
                                                          : std::vector<ProgressLog::Round>{});
    score->x = left;
    score->y = chartsY;
    page_->addChild(score);
    auto minutes = std::make_shared<MinutesChart>(chartW, chartH, log.minutesPerDay(now, MinutesChart::DAYS), now,
                                                  core::UserSettings::I().dailyLimit());
    minutes->x = left + chartW + GAP;
    minutes->y = chartsY;
    page_->addChild(minutes);
    auto table = std::make_shared<WeekTable>(inner, bottom - chartsY - chartH - GAP, log.roundsThisWeek(now));
    table->x = left;
    table->y = chartsY + chartH + GAP;
    page_->addChild(table);
}

void ParentsCorner::exportCsv() {
    // An empty result means that nothing was exported; otherwise it holds the text shown after the
    // folder in the message.
    auto file = ProgressLog::I().exportCsv(core::WallClock::I().now());
    toast(file ? "已导出到文稿文件夹：" + *file : std::string("导出失败，请稍后再试"));
}

void ParentsCorner::toast(const std::string& text) {
    if (toast_) toast_->removeFromParent();
    toast_ = std::make_shared<rt::Container>();
    toast_->name = "toast";
    // Takes no pointer input, so the toast does not catch taps meant for the page beneath it.
    toast_->mouseEnabled = toast_->mouseChildren = false;
    const float w = std::min(W_ - 120, 760.0f), h = 64;
    auto s = std::make_shared<rt::Shape>();
    s->fillRoundRect(0, 0, w, h, 30, A::OUTLINE, 0.9f);
    toast_->addChild(s);
    auto t = A::label(text, 24, w - 40, 36, 0xffffff);
    t->name = "tip_txt";
    t->x = 20;
    t->y = (h - 36) / 2;
    toast_->addChild(t);
    toast_->x = (W_ - w) / 2;
    toast_->y = H_ - MARGIN - h - 40;
    addChild(toast_);
    // Without this the timer of an earlier toast would take off the new one: a second toast shown
    // after 2000 ms would be gone 1000 ms later. clearAll() fits only as long as the toast is the
    // sole user of timers_.
    timers_.clearAll();
    timers_.setTimeout(TOAST_MS, [this] {
        if (toast_) toast_->removeFromParent();
        toast_.reset();
    });
}

}  // namespace shell
