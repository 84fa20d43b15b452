#pragma once
#include <cstdint>
#include <string>

#include "gamebase/display/ui/UIGameBase.h"

namespace bopkin {

// One character cell of the word box: the idiom's character and what the cell shows.
class WordBoxItem : public gamebase::UIGameBase {
public:
    using UIGameBase::UIGameBase;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t RED = 0xFF0000;

    // The idiom's character at this cell ("" for none).
    std::string word;
    // Shows text, in red growing in from nothing, or in white at once.
    void setWord(const std::string& text, bool isRed = false);
    // Filled: the cell shows a character.
    bool match() const;
    std::string text() const;
    std::uint32_t color() const;
};

}  // namespace bopkin
