/*
 * Plugs shell behaviour into the callback slots of the remote managers, so the dependency runs
 * from the shell to them. The lambdas capture nothing and look up their singletons when called.
 * Notifications raised before connect() do not reach the shell through these slots.
 */
#include "shell/manager/ServiceLinks.h"

#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "shell/GameConst.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/manager/SaveLoadManager.h"

namespace shell {

void ServiceLinks::connect() {
    remote::RemoteParamsManager::I().platform = GameConst::PLATFORM;
    remote::RemoteParamsManager::I().onParamsUpdate = [] {
        MyEventDispatcher::I().dispatchEvent(MyEvent::TAVREL_PARAMS_UPDATE);
    };
    remote::AdvertisementManager::I().onInited = [] { MyEventDispatcher::I().dispatchEvent(MyEvent::ADS_INITED); };
    // The save reads DelayClickManager's data back through SaveLoadManager::build(), so the sample
    // must be in that data before onSample fires.
    remote::DelayClickManager::I().onSample = [] { SaveLoadManager::I().save(); };
}

}  // namespace shell
