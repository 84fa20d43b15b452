#pragma once
#include <memory>

#include "shell/display/effect/AEffect.h"

namespace shell {

class MultiLineTxtItem;

// The floating tip: a text on the skin `effect_tips`; its data is the text.
class EffectTips : public AEffect {
public:
    EffectTips();
    std::string className() const override { return "EffectTips"; }
    std::shared_ptr<MultiLineTxtItem> word_txt;
    void setData(std::any d) override;
};

}  // namespace shell
