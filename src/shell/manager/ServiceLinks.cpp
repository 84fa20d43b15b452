#include "shell/manager/ServiceLinks.h"

#include "core/UserSettings.h"
#include "rank/manager/RankManager.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "shell/GameConst.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/manager/SaveLoadManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/parents/GateKeeper.h"
#include "shell/parents/PlayLimit.h"

namespace shell {

void ServiceLinks::connect() {
    remote::RemoteParamsManager::I().platform = GameConst::PLATFORM;
    remote::RemoteParamsManager::I().onParamsUpdate = [] {
        MyEventDispatcher::I().dispatchEvent(MyEvent::TAVREL_PARAMS_UPDATE);
    };
    remote::AdvertisementManager::I().onInited = [] { MyEventDispatcher::I().dispatchEvent(MyEvent::ADS_INITED); };
    remote::DelayClickManager::I().onSample = [] { SaveLoadManager::I().save(); };
    // The parents' side: the settings (the parents' switches with them) are read now, before the
    // start movie; links out, new accounts and the corner go through the grown-up check; the rest
    // screen stands for the map once the day's play time is used up.
    core::UserSettings::I().load();
    // Scores kept for a later upload wait while a parent has the leaderboard off.
    static const int owner = 0;
    auto hold = [] { rank::RankManager::I().holdPendingScores(!core::UserSettings::I().leaderboard()); };
    hold();
    core::UserSettings::I().listen(&owner, hold);
    GateKeeper::install();
    WindowManager::I().redirect = [](const std::string& cls) { return PlayLimit::I().screenFor(cls); };
}

}  // namespace shell
