#pragma once
// A player that looks only at the screen: it watches the fish in the water from frame to frame to
// learn where each swims and how fast, sees which one sits in a bubble, and taps where a bubble
// from the turtle will meet a fish it wants, leading the fish by its speed. It shoots one bubble
// at a time and holds its fire when another fish would be in the way.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/shellop/parts/Bubble.h"
#include "games/shellop/scenes/SceneGame.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace sltest {

class Bot {
public:
    struct Seen {
        const rt::DisplayObject* clip = nullptr;
        std::string kind;       // the look: its skin's symbol
        rt::Point pos{};        // game coordinates
        rt::Point vel{};        // per frame, measured
        bool known = false;     // seen on the frame before, no jump
        bool trapped = false;   // in a plain bubble
        bool matched = false;   // in a golden bubble
        rt::Rect hot{};         // hit area around pos, game coordinates
    };

    // Once per frame: what the water shows now.
    void look(const rt::Container& root) {
        water_ = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerFish"));
        turtle_ = root.findByName("tirtle");
        std::map<const rt::DisplayObject*, rt::Point> last = std::move(lastPos_);
        lastPos_.clear();
        fish_.clear();
        flying_ = false;
        if (!water_) return;
        for (int i = 0; i < water_->numChildren(); ++i) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(water_->getChildAt(i));
            if (!c || !c->visible) continue;
            const std::string& sym = c->symbolName();
            if (sym == "shellop.bubble") {
                flying_ = true;
                continue;
            }
            if (sym.rfind("shellop.fish", 0) != 0) continue;
            Seen s;
            s.clip = c.get();
            s.kind = sym;
            s.pos = {c->x, c->y};
            auto it = last.find(c.get());
            if (it != last.end()) {
                s.vel = {s.pos.x - it->second.x, s.pos.y - it->second.y};
                s.known = std::abs(s.vel.x) <= 12 && std::abs(s.vel.y) <= 12;
            }
            if (auto b = std::dynamic_pointer_cast<rt::Clip>(c->getChildByName("bubble")); b && b->visible) {
                s.matched = b->currentFrame() == 2;
                s.trapped = !s.matched;
            }
            if (auto h = c->getChildByName("hot")) {
                rt::Rect r = h->getBounds(water_.get());
                s.hot = {r.x - s.pos.x, r.y - s.pos.y, r.width, r.height};
            }
            lastPos_[c.get()] = s.pos;
            fish_.push_back(s);
        }
    }

    // Taps when a good shot is there; true when it tapped.
    bool act(rt::Stage& stage) {
        if (!water_ || !turtle_ || flying_) return false;
        if (cooldown_ > 0) {
            --cooldown_;
            return false;
        }
        std::optional<std::string> want;
        for (auto& f : fish_)
            if (f.trapped) want = f.kind;
        const rt::Point t = water_->globalToLocal(turtle_->localToGlobal({0, 0}));
        double bestN = 1e9;
        std::optional<rt::Point> aim;
        for (auto& f : fish_) {
            if (f.trapped || f.matched || !f.known || (want && f.kind != *want)) continue;
            auto n = meet(f, t);
            if (!n || *n >= bestN) continue;
            rt::Point p{f.pos.x + f.vel.x * static_cast<float>(*n), f.pos.y + f.vel.y * static_cast<float>(*n)};
            if (p.x < 40 || p.x > 984 || p.y > shellop::SceneGame::SHOOT_LOWEST_Y - 20) continue;
            auto first = firstHit(t, p);
            // Without a trapped fish any free fish will do; with one, only its twin.
            if (!first || (want && first->kind != *want)) continue;
            bestN = *n;
            aim = p;
        }
        if (!aim) return false;
        rt::Point s = water_->localToGlobal(*aim);
        stage.pointerDown(s.x, s.y);
        stage.pointerUp(s.x, s.y);
        ++shots;
        cooldown_ = 2;
        return true;
    }

    int shots = 0;
    const std::vector<Seen>& fish() const { return fish_; }

private:
    static constexpr double SPEED = shellop::Bubble::SPEED;
    static constexpr double START = shellop::SceneGame::BUBBLE_START;

    // Frames until a bubble shot now meets the fish: |D + V n| = START + SPEED n.
    static std::optional<double> meet(const Seen& f, rt::Point t) {
        double dx = f.pos.x - t.x, dy = f.pos.y - t.y;
        double a = f.vel.x * f.vel.x + f.vel.y * f.vel.y - SPEED * SPEED;
        double b = 2 * (dx * f.vel.x + dy * f.vel.y) - 2 * START * SPEED;
        double c = dx * dx + dy * dy - START * START;
        double disc = b * b - 4 * a * c;
        if (disc < 0) return std::nullopt;
        double n = (-b - std::sqrt(disc)) / (2 * a);  // a < 0: the positive root
        if (n < 1) return std::nullopt;
        return n;
    }

    // The first fish a bubble aimed at p would touch, the swimmers moving on as they do.
    std::optional<Seen> firstHit(rt::Point t, rt::Point p) const {
        double a = std::atan2(p.y - t.y, p.x - t.x);
        double ux = std::cos(a), uy = std::sin(a);
        for (int k = 1; k < 60; ++k) {
            double bx = t.x + ux * (START + SPEED * k), by = t.y + uy * (START + SPEED * k);
            if (bx < -30 || bx > 1054 || by < -30) return std::nullopt;
            for (auto& f : fish_) {
                if (f.trapped || f.matched) continue;
                double fx = f.pos.x + f.vel.x * k, fy = f.pos.y + f.vel.y * k;
                // The hit area, grown by the bubble's own half size and a margin of doubt.
                double l = fx + f.hot.x - 20, r = fx + f.hot.x + f.hot.width + 20;
                double top = fy + f.hot.y - 20, bottom = fy + f.hot.y + f.hot.height + 20;
                if (bx > l && bx < r && by > top && by < bottom) return f;
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<rt::Container> water_;
    rt::DisplayObjectPtr turtle_;
    std::vector<Seen> fish_;
    std::map<const rt::DisplayObject*, rt::Point> lastPos_;
    bool flying_ = false;
    int cooldown_ = 0;
};

}  // namespace sltest
