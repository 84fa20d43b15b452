#pragma once
// A player that looks only at the display tree, as a child looks at the screen: it watches the
// claw swing and the swimmers move, and puts its finger down when the claw, shot out now along its
// angle, would meet a fish before anything else, preferring fish that are worth the haul. Holding,
// it lifts the finger when the claw is about to meet rubbish instead. It acts only through the stage.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace cbtest {

class Bot {
public:
    // Look once and act: call every frame.
    void act(const rt::Container& root, rt::Stage& stage) {
        if (!look(root)) {
            if (down_) lift(stage);
            return;
        }
        if (down_) {
            // Holding: the claw caught something, or is about to meet rubbish, or stopped growing.
            bool grows = arm_ > lastArm_ + 0.5f;
            lastArm_ = arm_;
            if (holding_ || !grows) {
                lift(stage);
                return;
            }
            auto hit = firstHit(1);
            if (hit.kind == Hit::Rubbish && hit.frames <= 2) {
                lift(stage);
                ++dodged;
            }
            return;
        }
        if (!swinging_) {
            waited_ = 0;
            return;
        }
        ++waited_;
        auto hit = firstHit(0);
        if (hit.kind != Hit::Fish) return;
        // Points per frame of the whole catch: out, back at 10 less the fish's weight, the cheer.
        double back = (hit.frames * 10.0 + 40) / (10 - hit.weight);
        double rate = hit.value / (hit.frames + back + 18);
        if (rate >= wantRate || (waited_ > patience && rate >= wantRate / 2)) {
            stage.pointerDown(tapX_, tapY_);
            down_ = true;
            lastArm_ = arm_;
            ++shots;
            waited_ = 0;
        }
    }

    double wantRate = 2.6;  // points a frame that make a shot worth it at once
    int patience = 36;      // frames to wait for such a shot before taking a lesser one
    int shots = 0, dodged = 0;

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    struct Swimmer {
        Box box;
        float vx;
        bool fish;
        int value, weight;
    };
    struct Hit {
        enum Kind { None, Fish, Rubbish } kind = None;
        int frames = 0, value = 0, weight = 0;
    };

    static bool overlap(const Box& a, const Box& b, float margin) {
        return a.x0 - margin < b.x1 && b.x0 - margin < a.x1 && a.y0 - margin < b.y1 && b.y0 - margin < a.y1;
    }
    static Box boxIn(const rt::DisplayObject& o, const rt::DisplayObject& space) {
        rt::Rect r = o.getBounds(&space);
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }

    // Reads the claw and the swimmers in the water's coordinates; false when there is no play.
    bool look(const rt::Container& root) {
        auto tibo = std::dynamic_pointer_cast<rt::Clip>(root.findByName("tibo"));
        auto water = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerFish"));
        if (!tibo || !water || !water->stage()) return false;
        auto claw = std::dynamic_pointer_cast<rt::Container>(tibo->getChildByName("claw"));
        auto body = claw ? claw->getChildByName("body") : nullptr;
        auto head = claw ? std::dynamic_pointer_cast<rt::Container>(claw->getChildByName("head")) : nullptr;
        auto hot = head ? head->getChildByName("hot") : nullptr;
        if (!body || !hot) return false;
        arm_ = body->height();
        if (restArm_ < 0 || arm_ < restArm_) restArm_ = arm_;
        holding_ = false;
        for (int i = 0; i < head->numChildren(); ++i)
            if (auto c = std::dynamic_pointer_cast<rt::Clip>(head->getChildAt(i)))
                holding_ = holding_ || c->symbolName().rfind("clawbee.fish", 0) == 0 || c->symbolName().rfind("clawbee.rubbish", 0) == 0;
        swinging_ = tibo->currentFrame() == 1 && arm_ <= restArm_ + 0.5f && !holding_;
        // The way the claw points: from its origin towards a point down its arm, in water space.
        rt::Point o = water->globalToLocal(claw->localToGlobal({0, 0}));
        rt::Point p = water->globalToLocal(claw->localToGlobal({0, 100}));
        dirX_ = (p.x - o.x) / 100;
        dirY_ = (p.y - o.y) / 100;
        hot_ = boxIn(*hot, *water);
        rt::Point tap = water->localToGlobal({512, 520});
        tapX_ = tap.x;
        tapY_ = tap.y;

        swimmers_.clear();
        std::map<const rt::DisplayObject*, float> seen;
        for (int i = 0; i < water->numChildren(); ++i) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(water->getChildAt(i));
            if (!c || !c->visible) continue;
            const std::string& sym = c->symbolName();
            bool fish = sym.rfind("clawbee.fish", 0) == 0;
            bool rubbish = sym.rfind("clawbee.rubbish", 0) == 0;
            if (!fish && !rubbish) continue;
            // Its way: facing (the skin faces right) and how far it went since the last look.
            float vx = 0;
            auto last = lastX_.find(c.get());
            if (last != lastX_.end() && std::abs(c->x - last->second) <= 12) vx = c->x - last->second;
            else vx = (c->scaleX < 0 ? -1.f : 1.f) * 7.5f;
            seen[c.get()] = c->x;
            int kind = fish ? sym.back() - '0' : 0;
            static const int values[] = {0, 100, 200, 300, 400}, weights[] = {7, 1, 2, 4, 6};
            swimmers_.push_back({boxIn(*c, *water), vx, fish, fish ? values[std::clamp(kind, 0, 4)] : -100,
                                 weights[std::clamp(kind, 0, 4)]});
        }
        lastX_ = std::move(seen);
        return true;
    }

    // What the claw, growing 10 a frame from now (after `ahead` frames already), meets first.
    Hit firstHit(int ahead) const {
        for (int k = 1 + ahead; k <= 52; ++k) {
            float dx = dirX_ * 10.f * static_cast<float>(k - ahead), dy = dirY_ * 10.f * static_cast<float>(k - ahead);
            Box h{hot_.x0 + dx, hot_.y0 + dy, hot_.x1 + dx, hot_.y1 + dy};
            const Swimmer* best = nullptr;
            for (auto& s : swimmers_) {
                float mx = s.vx * static_cast<float>(k - ahead);
                Box b{s.box.x0 + mx, s.box.y0, s.box.x1 + mx, s.box.y1};
                // Rubbish counts a little early, fish only when clearly met.
                if (overlap(h, b, s.fish ? -4.f : 6.f) && (!best || !s.fish)) best = &s;
            }
            if (best) {
                Hit hit;
                hit.kind = best->fish ? Hit::Fish : Hit::Rubbish;
                hit.frames = k - ahead;
                hit.value = best->value;
                hit.weight = best->weight;
                return hit;
            }
        }
        return {};
    }

    void lift(rt::Stage& stage) {
        stage.pointerUp(tapX_, tapY_);
        down_ = false;
    }

    std::vector<Swimmer> swimmers_;
    std::map<const rt::DisplayObject*, float> lastX_;
    Box hot_{};
    float dirX_ = 0, dirY_ = 1, arm_ = 0, lastArm_ = 0, restArm_ = -1, tapX_ = 512, tapY_ = 520;
    bool down_ = false, holding_ = false, swinging_ = false;
    int waited_ = 0;
};

}  // namespace cbtest
