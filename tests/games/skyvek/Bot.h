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
    static constexpr float REACH = 125;  // x gap at which two noses meet
    static constexpr float BAND = 72;    // y gap under which two craft touch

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
        // This frame's step: towards the chosen height, but never into something about to hit.
        float dy = 0, stepCost = std::numeric_limits<float>::max();
        for (float d = -HAND; d <= HAND; d += 4) {
            float y = std::clamp(at.y + d, TOP, BOTTOM);
            float c = imminent(root, at, y) + std::abs(best - y);
            if (c < stepCost) stepCost = c, dy = y - at.y;
        }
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
    // What would hit the plane at height y within a frame or two.
    float imminent(const rt::Container& root, rt::Point me, float y) {
        float c = 0;
        if (auto bullets = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerBullet"))) {
            for (int i = 0; i < bullets->numChildren(); ++i) {
                auto b = std::dynamic_pointer_cast<rt::Clip>(bullets->getChildAt(i));
                if (!b || b->symbolName() == "skyvek.bullet0") continue;
                float ahead = b->x - me.x;
                if (ahead > -75 && ahead < 140 && std::abs(b->y - y) < 46) c += 50000;
            }
        }
        if (auto planes = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerPlane"))) {
            for (int i = 0; i < planes->numChildren(); ++i) {
                auto p = std::dynamic_pointer_cast<rt::Clip>(planes->getChildAt(i));
                if (!p || p->symbolName().rfind("skyvek.enermy", 0) != 0) continue;
                float ahead = p->x - me.x;
                if (ahead > -REACH - 10 && ahead < REACH + 20 && std::abs(p->y - y) < BAND) c += 50000;
            }
        }
        return c;
    }

    float cost(const rt::Container& root, rt::Point me, float y) {
        float c = std::abs(y - me.y) * 0.05f;
        // Keep off the edges a little: room to dodge either way.
        c += std::max(0.f, 140 - (y - TOP)) * 1.5f + std::max(0.f, 140 - (BOTTOM - y)) * 1.5f;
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
                    // Frames until its nose reaches ours, at its 6 px a frame.
                    float frames = std::max(0.f, ahead - REACH) / 6;
                    bool across = (me.y - p->y) * (y - p->y) < 0 && std::abs(me.y - p->y) >= BAND;
                    if (ahead < REACH && ahead > -REACH) {
                        if (gap < BAND) c += 30000 * (1.5f - gap / BAND);  // alongside: out of its way
                        if (across) c += 30000;
                    } else if (ahead >= REACH && frames < 70) {
                        if (gap < BAND + 20) c += 9000 * (1 - frames / 90) * (1.5f - gap / (BAND + 20));
                        if (across && frames < 6) c += 20000;  // no time to slip past it
                    } else if (ahead > 0 && gap < 30) {
                        c -= 150;  // far off and lined up: shoot it down before it comes near
                    }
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
