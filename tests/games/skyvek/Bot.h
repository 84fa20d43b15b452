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
        // Everything is judged in the scene's own space (the host may scale and move the game);
        // the finger works in stage pixels.
        auto* field = tibo->parent();
        if (!field) return false;
        rt::Point at{tibo->x, tibo->y};
        if (!holding_) {
            rt::Rect tb = tibo->getBounds(nullptr);
            rt::Point press{tb.x + tb.width / 2, tb.y + tb.height / 2};
            rt::Point origin = field->localToGlobal(at);
            grab_ = {press.x - origin.x, press.y - origin.y};
            stage.pointerDown(press.x, press.y);
            holding_ = true;
        }
        float best = at.y, bestCost = std::numeric_limits<float>::max();
        for (float y = TOP; y <= BOTTOM; y += 8) {
            float c = cost(root, at, y);
            if (c < bestCost) bestCost = c, best = y;
        }
        float dy = std::clamp(best - at.y, -HAND, HAND);
        float dx = std::clamp(HOME_X - at.x, -HAND, HAND);
        // From where the plane is (the area may have held it back), not where the finger went.
        rt::Point to = field->localToGlobal({at.x + dx, at.y + dy});
        px_ = to.x + grab_.x;
        py_ = to.y + grab_.y;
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
                if (ahead < -70 || ahead > 900) continue;
                float gap = std::abs(b->y - y);
                if (gap < 58) c += 8000 / (1 + std::max(0.f, ahead) / 120) * (58 - gap) / 58 + 400;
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
                    // Never cross a live beam to get somewhere.
                    if (armed && (me.y - beamY) * (y - beamY) < 0) c += 15000;
                } else if (s.rfind("skyvek.enermy", 0) == 0) {
                    if (ahead < 420 && ahead > -120 && gap < 100) c += 6000;
                }
            }
        }
        return c;
    }

    bool holding_ = false;
    float px_ = 0, py_ = 0;
    rt::Point grab_;
};

}  // namespace svtest
