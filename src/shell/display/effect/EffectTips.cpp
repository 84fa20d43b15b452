/*
 * Passes a text payload to the tip's text item; data that is neither a std::string nor a const
 * char* is stored but leaves the displayed text as it was.
 */
#include "shell/display/effect/EffectTips.h"

#include "shell/display/ui/MultiLineTxtItem.h"

namespace shell {

EffectTips::EffectTips() : AEffect("effect_tips") {
    word_txt = bindElement<MultiLineTxtItem>("word_txt");
    if (word_txt) word_txt->dis = 8;
}

void EffectTips::setData(std::any d) {
    AEffect::setData(d);
    if (!word_txt) return;
    if (auto* s = std::any_cast<std::string>(&d)) word_txt->setText(*s);
    else if (auto* c = std::any_cast<const char*>(&d)) word_txt->setText(*c);
}

}  // namespace shell
