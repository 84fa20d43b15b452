#pragma once
// A player that looks only at the display tree: where its plane is, which enemy bullets come
// its way, where the enemies fly, whether the boss's beam is charging; and acts only by dragging
// its plane through the stage, at most a child's hand speed per frame.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace svtest {

class Bot {
public:
    static constexpr float TOP = 150, BOTTOM = 690;  // the flight area as the player sees it
    static constexpr float HOME_X = 130;
    static constexpr float HAND = 32;  // pixels a frame

    // One look and one move; false when there is no plane to fly.
    bool act(const rt::Container& root, rt::Stage& stage) {
        auto tibo = root.findByName("tibo");
        if (!tibo || !tibo->stage()) {
            release(stage);
            return false;
        }
        rt::Rect tb = tibo->getBounds(nullptr);
        rt::Point at = tibo->localToGlobal({0, 0});
        if (!holding_) {
            // Press on the plane's body, then keep the finger down.
            px_ = tb.x + tb.width / 2;
            py_ = tb.y + tb.height / 2;
            stage.pointerDown(px_, py_);
            holding_ = true;
        }
        float best = at.y, bestCost = std::numeric_limits<float>::max();
        for (float y = TOP; y <= BOTTOM; y += 8) {
            float c = cost(root, at, y);
            if (c < bestCost) bestCost = c, best = y;
        }
        float dy = std::clamp(best - at.y, -HAND, HAND);
        float dx = std::clamp(HOME_X - at.x, -HAND, HAND);
        px_ += dx;
        py_ += dy;
        stage.pointerMove(px_, py_);
        ++moves;
        return true;
    }

    void release(rt::Stage& stage) {
        if (!holding_) return;
        stage.pointerUp(px_, py_);
        holding_ = false;
    }

    int moves = 0;

private:
    float cost(const rt::Container& root, rt::Point me, float y) {
        float c = std::abs(y - me.y) * 0.05f;
        // Keep off the edges a little: room to dodge either way.
        c += std::max(0.f, 200 - (y - TOP)) * 0.02f + std::max(0.f, 200 - (BOTTOM - y)) * 0.02f;
        auto bullets = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerBullet"));
        if (bullets) {
            for (int i = 0; i < bullets->numChildren(); ++i) {
                auto b = std::dynamic_pointer_cast<rt::Clip>(bullets->getChildAt(i));
                if (!b || b->symbolName() == "skyvek.bullet0") continue;
                float ahead = b->x - me.x;
                if (ahead < -70 || ahead > 520) continue;
                float gap = std::abs(b->y - y);
                if (gap < 48) c += 4000 / (1 + std::max(0.f, ahead) / 60) * (48 - gap) / 48 + 200;
            }
        }
        auto planes = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerPlane"));
        if (planes) {
            for (int i = 0; i < planes->numChildren(); ++i) {
                auto p = std::dynamic_pointer_cast<rt::Clip>(planes->getChildAt(i));
                if (!p) continue;
                const std::string& s = p->symbolName();
                float ahead = p->x - me.x;
                float gap = std::abs(p->y - y);
                if (s.rfind("skyvek.tool", 0) == 0) {
                    if (ahead > -30 && ahead < 500 && gap < 40) c -= 300;
                } else if (s == "skyvek.boss") {
                    auto skill = std::dynamic_pointer_cast<rt::Clip>(p->findByName("skill"));
                    float beamY = p->y + (skill ? skill->y : 44);
                    bool armed = skill && skill->currentFrame() > 1;
                    float band = std::abs(beamY - y);
                    if (band < 90) c += armed ? 20000 : 300;
                    if (gap < 40 && !armed) c -= 60;  // lined up to shoot it
                } else if (s.rfind("skyvek.enermy", 0) == 0) {
                    if (ahead < 260 && ahead > -120 && gap < 90) c += 6000;
                    else if (gap < 14 && ahead > 0) c -= 40;
                }
            }
        }
        return c;
    }

    bool holding_ = false;
    float px_ = 0, py_ = 0;
};

}  // namespace svtest
