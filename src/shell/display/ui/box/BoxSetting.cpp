/*
 * Builds the settings box on its skin and wires its buttons to the ranks, the promotion, the sound
 * switches and the parents' corner. Skin children may be missing, so their uses are null-checked.
 * setButtons() decides whether the board and more buttons are enabled; it runs at the end of
 * construction, on a settings change and on the first parameter update. The destructor repeats the
 * unsubscribing of destory(), which covers a box released without that call.
 */
#include "shell/display/ui/box/BoxSetting.h"

#include "core/GrownUpCheck.h"
#include "core/UserSettings.h"
#include "rank/manager/RankManager.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/PointerEvent.h"
#include "shell/display/ui/box/MenuButton.h"
#include "shell/display/ui/box/SoundToggle.h"
#include "shell/event/MyEvent.h"
#include "shell/parents/ParentsArt.h"
#include "shell/parents/ParentsCorner.h"
#include "shell/parents/PillButton.h"
#include "shell/vo/GameVO.h"
#include "spread/SpreadManager.h"

namespace shell {

namespace {
constexpr float PARENTS_W = 120, PARENTS_H = 52, PARENTS_Y = 226;
}  // namespace

BoxSetting::BoxSetting() : BoxBase("box_setting") {
    board_btn = bindElement<MenuButton>("board_btn");
    more_btn = bindElement<MenuButton>("more_btn");
    music_btn = bindElement<SoundToggle>("music_btn");
    effects_btn = bindElement<SoundToggle>("effects_btn");
    if (music_btn) music_btn->bind(core::UserSettings::Kind::Music);
    if (effects_btn) effects_btn->bind(core::UserSettings::Kind::Effects);
    if (board_btn)
        board_btn->addEventListener(
            rt::PointerEvent::CLICK,
            [](rt::Event&) {
                // UIGame sets lastGameID as a game starts, so the ranks asked for are those of the
                // game last launched.
                rank::RankManager::I().getRanks(GameVO::I().lastGameID);
                remote::AdvertisementManager::I().hideBanner();
            },
            false, 0, this);
    if (more_btn)
        more_btn->addEventListener(
            rt::PointerEvent::CLICK,
            [](rt::Event&) {
                spread::SpreadManager::I().show(0, true);
                remote::AdvertisementManager::I().hideBanner();
            },
            false, 0, this);
    parents_btn = std::make_shared<PillButton>("parents_btn", "家长", PARENTS_W, PARENTS_H, ParentsArt::VIOLET, 22);
    // Centres the button on x = 0: 120 wide, it spans -60 to 60.
    parents_btn->x = -PARENTS_W / 2;
    parents_btn->y = PARENTS_Y;
    // The corner opens from the callback handed to the check, not from the tap itself.
    parents_btn->onTap = [] { core::GrownUpCheck::I().request([] { ParentsCorner::open(); }); };
    addChild(parents_btn);
    // A parent's switch changed in the corner (the box stays open beneath it).
    core::UserSettings::I().listen(this, [this] { setButtons(); });
    // One-shot: the first update removes the subscription, and later ones no longer touch the
    // buttons through it.
    addListener(MyEvent::TAVREL_PARAMS_UPDATE, [this](MyEvent&) {
        removeListener(MyEvent::TAVREL_PARAMS_UPDATE);
        setButtons();
    });
    setButtons();
}

BoxSetting::~BoxSetting() {
    // The settings callback captures `this`, so it must not outlast the box; peek() may give null,
    // hence the test.
    if (auto u = core::UserSettings::peek()) u->unlisten(this);
    if (board_btn) board_btn->removeEventListenersOf(this);
    if (more_btn) more_btn->removeEventListenersOf(this);
}

void BoxSetting::setButtons() {
    auto& p = remote::RemoteParamsManager::I();
    auto& u = core::UserSettings::I();
    // Without a leaderboard server the board button stays off; the first try elsewhere says why.
    if (board_btn) board_btn->setEnabled(p.useRank && u.leaderboard() && rank::RankManager::I().configured());
    // The text "null" in `spread` counts as no promotion, so isShowMore alone does not enable the
    // button; the promotion setting must be on too.
    if (more_btn) more_btn->setEnabled(p.isShowMore && p.spread != "null" && u.promotion());
}

void BoxSetting::destory() {
    if (destoryed) return;
    if (board_btn) board_btn->removeEventListenersOf(this);
    if (more_btn) more_btn->removeEventListenersOf(this);
    if (auto u = core::UserSettings::peek()) u->unlisten(this);
    if (music_btn) music_btn->destory();
    if (effects_btn) effects_btn->destory();
    BoxBase::destory();
}

}  // namespace shell
