/*
 * Supplies the drawing helpers shared by the buttons, charts and pages, which keep no state of
 * their own. The box is the base of the look: other helpers and widgets stack it from plain filled
 * rounded rectangles, one over the other, so the order of the fills matters.
 */
#include "shell/parents/ParentsArt.h"

#include <algorithm>

#include "runtime/Container.h"
#include "runtime/Shape.h"

namespace shell {

// Moves each channel the share k of its way to 255 and drops the fraction: 124 with k = 0.8 gives
// 124 + 131 * 0.8 = 228.8, so 228.
std::uint32_t ParentsArt::lighter(std::uint32_t rgb, float k) {
    auto ch = [&](int shift) {
        const float c = static_cast<float>((rgb >> shift) & 0xff);
        return static_cast<std::uint32_t>(std::clamp(c + (255 - c) * k, 0.0f, 255.0f)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

void ParentsArt::box(rt::Shape& s, float x, float y, float w, float h, float r, std::uint32_t fill, bool shadow) {
    if (shadow) s.fillRoundRect(x + 6, y + 10, w, h, r, OUTLINE, 0.25f);
    s.fillRoundRect(x, y, w, h, r, OUTLINE);
    // The fill is inset by the outline's width and its radius shrinks by the same amount, which
    // keeps the outline even around the corners.
    const float in = LINE, ri = std::max(0.0f, r - in);
    s.fillRoundRect(x + in, y + in, w - 2 * in, h - 2 * in, ri, fill);
    // The lighter upper half: the soft gradient of the drawn art.
    const float hh = (h - 2 * in) * 0.5f;
    // Left out where the half is too low for its own corners: at h = 58 and r = 24.36 it is 25
    // high against 2 * 20.36, so the fill stays flat.
    if (hh > 2 * ri) s.fillRoundRect(x + in, y + in, w - 2 * in, hh, ri, lighter(fill, 0.22f));
}

void ParentsArt::ball(rt::Shape& s, float cx, float cy, float r, std::uint32_t fill) {
    s.fillCircle(cx, cy, r, OUTLINE);
    s.fillCircle(cx, cy, r - LINE, fill);
}

std::shared_ptr<rt::TextField> ParentsArt::label(const std::string& text, float size, float w, float h,
                                                 std::uint32_t color, bool bold, rt::TextField::Align align) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextField::Format f;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.align = align;
    t->setFormat(f);
    t->fieldWidth = w;
    t->fieldHeight = h;
    t->mouseEnabled = false;
    t->setText(text);
    return t;
}

std::shared_ptr<rt::Shape> ParentsArt::chartCard(rt::Container& card, float w, float h, const std::string& title) {
    auto s = std::make_shared<rt::Shape>();
    box(*s, 0, 0, w, h, 28, PAPER);
    // Added before the title, so what a chart draws on the shape later still lies beneath the
    // title.
    card.addChild(s);
    auto t = label(title, 22, w - 40, 32, OUTLINE, true, rt::TextField::Align::Left);
    t->name = "title_txt";
    t->x = 20;
    t->y = 12;
    card.addChild(t);
    return s;
}

}  // namespace shell
