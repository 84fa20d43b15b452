#pragma once
#include <memory>
#include <string>

#include "core/Single.h"

namespace rt { class Stage; }

namespace spread {

// Cross-promotion facade: the start-up chain initialises it, the settings box shows it.
// The promotion box itself is not built yet; `init` only records its arguments.
class SpreadManager : public core::Single<SpreadManager> {
public:
    void init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage,
              const std::string& dataStr, int showCountPerDay = -1);
    void show(int id = 0, bool must = false);
    void hide();
    bool hasInit() const { return hasInit_; }
    int totolCount = -1;
    std::string dataStr;

private:
    bool hasInit_ = false;
    std::weak_ptr<rt::Stage> stage_;
};

}  // namespace spread
