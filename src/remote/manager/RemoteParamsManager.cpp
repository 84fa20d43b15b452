#include "remote/manager/RemoteParamsManager.h"

namespace remote {

// No analytics client exists on this build yet: nothing is started and the defaults stay.
void RemoteParamsManager::init(const std::string&) {}

void RemoteParamsManager::configParamsUpdateSuccess() {
    if (!hasInit_) return;
    if (auto ready = onParamsUpdate) ready();
}

void RemoteParamsManager::onResume() {}
void RemoteParamsManager::onPause() {}
void RemoteParamsManager::onKillProcessOrExit() {}

}  // namespace remote
