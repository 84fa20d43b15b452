#include "spread/SpreadManager.h"

namespace spread {

void SpreadManager::init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>&,
                         const std::string& data, int showCountPerDay) {
    if (hasInit_) return;
    hasInit_ = true;
    stage_ = stage;
    dataStr = data;
    totolCount = showCountPerDay;
}

void SpreadManager::show(int, bool) {}
void SpreadManager::hide() {}

}  // namespace spread
