#pragma once
#include <memory>

#include "shell/event/vo/ShowEffectEventVO.h"
#include "core/Single.h"

namespace rt { class Container; }

namespace shell {

// Shows transient effects on the effect layer (input off), each with an optional touch shield.
class EffectManager : public core::Single<EffectManager> {
public:
    EffectManager();
    ~EffectManager();
    void setLayers(const std::shared_ptr<rt::Container>& blackLayer, const std::shared_ptr<rt::Container>& container);
    std::shared_ptr<rt::Container> container() const { return container_.lock(); }
    void showEffect(const ShowEffectEventVO& vo);

private:
    std::weak_ptr<rt::Container> container_, black_;
};

}  // namespace shell
