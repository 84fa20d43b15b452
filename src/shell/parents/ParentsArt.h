#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/TextField.h"

namespace rt {
class Container;
class Shape;
}  // namespace rt

namespace shell {

// The parents' pages are drawn from code with the runtime's shapes and text, in the app's own
// look: rounded shapes with the dark brown outline, a soft lighter top half standing in for the
// art's two-stop gradients, a drop shadow under panels, the one palette.
class ParentsArt {
public:
    static constexpr std::uint32_t OUTLINE = 0x3b2a1a;
    static constexpr std::uint32_t SKY = 0x8fd3ff;
    static constexpr std::uint32_t GRASS = 0x7ccf5a;
    static constexpr std::uint32_t SUN = 0xffcc33;
    static constexpr std::uint32_t CORAL = 0xff7a59;
    static constexpr std::uint32_t VIOLET = 0x9b7bff;
    static constexpr std::uint32_t WATER = 0x2a9df4;
    static constexpr std::uint32_t CREAM = 0xfff4dc;
    static constexpr std::uint32_t PAPER = 0xfffbf2;
    static constexpr std::uint32_t GREY = 0xd8d1c8;
    static constexpr float LINE = 4;  // outline width at design size

    // An outlined rounded rectangle, optionally with a shadow beneath.
    static void box(rt::Shape& s, float x, float y, float w, float h, float r, std::uint32_t fill, bool shadow = false);
    static void ball(rt::Shape& s, float cx, float cy, float r, std::uint32_t fill);
    // A text field that takes no input, `w` wide, centred on its own box unless told otherwise.
    static std::shared_ptr<rt::TextField> label(const std::string& text, float size, float w, float h,
                                                std::uint32_t color = OUTLINE, bool bold = true,
                                                rt::TextField::Align align = rt::TextField::Align::Center);
    // A chart's card on `card`, w x h: the paper box with `title` at its top left. Returns the box's
    // shape, for the chart to draw on.
    static std::shared_ptr<rt::Shape> chartCard(rt::Container& card, float w, float h, const std::string& title);
    static std::uint32_t lighter(std::uint32_t rgb, float k);  // towards white by k (0..1)
};

}  // namespace shell
