#include "shell/parents/UIRest.h"

#include <cmath>
#include <cstdint>

#include "core/GrownUpCheck.h"
#include "runtime/Container.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/ParentsArt.h"
#include "shell/parents/PillButton.h"
#include "shell/parents/PlayLimit.h"

namespace shell {

namespace {
using A = ParentsArt;
// Night sky in soft bands, darker at the top.
constexpr int BANDS = 12;
constexpr std::uint32_t TOP = 0x26346b, LOW = 0x5570c0;
std::uint32_t mix(std::uint32_t a, std::uint32_t b, float k) {
    auto ch = [&](int sh) {
        const float from = static_cast<float>((a >> sh) & 0xff), to = static_cast<float>((b >> sh) & 0xff);
        return static_cast<std::uint32_t>(from + (to - from) * k) << sh;
    };
    return ch(16) | ch(8) | ch(0);
}
}  // namespace

UIRest::UIRest() : UISubLevel(std::make_shared<rt::Container>()) { draw(); }

UIRest::~UIRest() = default;

void UIRest::draw() {
    const float W = static_cast<float>(AppVO::STAGE_WIDTH), H = static_cast<float>(AppVO::STAGE_HEIGHT);
    auto s = std::make_shared<rt::Shape>();
    s->name = "rest_art";
    // The sky's bands, and a round hill of grass.
    for (int i = 0; i < BANDS; ++i)
        s->fillRect(0, H * static_cast<float>(i) / BANDS, W, H / BANDS + 1, mix(TOP, LOW, static_cast<float>(i) / (BANDS - 1)));
    s->fillCircle(W * 0.5f, H * 1.55f, H * 0.9f, A::OUTLINE);
    s->fillCircle(W * 0.5f, H * 1.55f, H * 0.9f - A::LINE, 0x5fae46);
    s->fillCircle(W * 0.5f, H * 1.57f, H * 0.86f, A::GRASS);
    // Stars and the moon.
    const float stars[][2] = {{0.08f, 0.1f}, {0.2f, 0.22f}, {0.33f, 0.08f}, {0.62f, 0.16f}, {0.72f, 0.06f},
                              {0.9f, 0.2f},  {0.45f, 0.28f}, {0.14f, 0.4f}, {0.86f, 0.42f}};
    for (auto& st : stars) s->fillCircle(W * st[0], H * st[1], 5, A::SUN);
    s->fillCircle(W * 0.8f, H * 0.14f, 46, A::OUTLINE);
    s->fillCircle(W * 0.8f, H * 0.14f, 42, 0xfff1a8);
    s->fillCircle(W * 0.8f + 22, H * 0.14f - 12, 36, mix(TOP, LOW, 1.0f / (BANDS - 1)));

    // The robot asleep on the hill: head with closed eyes, body, antenna, little arms.
    const float cx = W * 0.5f, base = H * 0.7f;
    A::box(*s, cx - 120, base - 90, 240, 130, 48, 0xb9c7d6, true);   // body, lying down
    A::box(*s, cx - 190, base - 150, 150, 130, 52, 0xd5e0ea);        // head, resting on the body
    s->line(cx - 115, base - 150, cx - 115, base - 188, 6, A::OUTLINE);
    A::ball(*s, cx - 115, base - 194, 14, A::CORAL);
    for (float ex : {cx - 150.0f, cx - 84.0f}) s->arc(ex, base - 90, 14, 0.2f, 2.94f, 5, A::OUTLINE);  // closed eyes
    s->fillCircle(cx - 168, base - 62, 10, 0xff9f8a);
    s->fillCircle(cx - 66, base - 62, 10, 0xff9f8a);
    A::box(*s, cx - 10, base - 60, 90, 46, 20, A::SKY);              // chest light, dimmed
    A::ball(*s, cx + 130, base + 10, 22, 0xb9c7d6);                  // hand
    // A blanket over the body.
    A::box(*s, cx - 40, base - 40, 200, 90, 40, A::VIOLET);
    addChild(s);

    auto z = A::label("Z z z", 44, 200, 60, 0xfff1a8);
    z->name = "zzz_txt";
    z->x = cx - 20;
    z->y = base - 215;
    addChild(z);
    auto title = A::label("明天再玩吧", 64, W - 80, 90, 0xffffff);
    title->name = "word_txt";
    title->x = 40;
    title->y = H * 0.12f;
    addChild(title);
    auto sub = A::label("今天的游戏时间用完了，小机器人也睡觉啦", 28, W - 80, 44, 0xe6ecff, false);
    sub->name = "sub_txt";
    sub->x = 40;
    sub->y = H * 0.12f + 92;
    addChild(sub);

    more_btn = std::make_shared<PillButton>("more_btn", "家长加时间", 190, 64, A::SUN, 26);
    more_btn->x = W - 190 - 24;
    more_btn->y = H - 64 - 24;
    more_btn->onTap = [] { core::GrownUpCheck::I().request([] { PlayLimit::I().addTime(); }); };
    addChild(more_btn);
}

// Beside the picture the sky's bands go on; above it the darkest, below it the hill's grass.
void UIRest::fitBackdrop() {
    fillBackdrop(TOP, A::GRASS, BANDS, [](int i) { return mix(TOP, LOW, static_cast<float>(i) / (BANDS - 1)); });
}

void UIRest::show(int showType, std::function<void()> callBack) {
    UISubLevel::show(showType, std::move(callBack));
    timers_.clear(poll_);
    // The next day ends the rest without anyone's help.
    poll_ = timers_.setInterval(1000, [] {
        if (PlayLimit::I().resting() || !WindowManager::exists()) return;
        WindowManager::I().replaceUI(PlayLimit::MAP_SCREEN);
    });
}

void UIRest::hide() {
    timers_.clear(poll_);
    UISubLevel::hide();
}

void UIRest::destory() {
    if (destoryed) return;
    timers_.clearAll();
    UISubLevel::destory();
}

}  // namespace shell
