#pragma once
// A traffic warden that looks only at the display tree, as a child looks at the screen: it sees
// the cars in the crossing's car layer, where they are, which way they face and whether they
// moved since its last look, and it taps them through the stage. One road at a time may use the
// crossing: a car coming up to the crossing while the other road uses it is stopped before it
// (two taps: faster, then stop), a car closing in on a stopped one of its lane is stopped behind
// it, and waiting cars are let go (one tap) as soon as the crossing is free for their road.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace zmtest {

class Bot {
public:
    // The crossing as drawn: where the road across (y) meets the road down (x).
    float roadAcrossTop = 300, roadAcrossBottom = 468, roadDownLeft = 428, roadDownRight = 596;
    float margin = 16;    // kept clear around the crossing
    float band = 40;      // how near a car may come before it must have the crossing
    float halfCar = 62;   // half a car's length
    float queueGap = 46;  // the least gap kept behind a stopped car

    int stops = 0, releases = 0, looks = 0;
    bool trace = false;

    // One look at the road and the taps it calls for.
    void act(const rt::Container& root, rt::Stage& stage) {
        ++looks;
        auto layer = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerCar"));
        if (!layer) return;
        std::vector<Seen> cars;
        std::map<const rt::DisplayObject*, Seen> next;
        for (auto& c : layer->children()) {
            auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
            if (!clip || !clip->visible) continue;
            Seen s = look(clip);
            auto it = seen_.find(clip.get());
            if (it != seen_.end() && std::hypot(s.x - it->second.x, s.y - it->second.y) < 40) {
                s.moving = s.x != it->second.x || s.y != it->second.y;
                s.wasInBand = it->second.inBand;
                s.waitedSince = s.moving ? 0 : (it->second.waitedSince ? it->second.waitedSince : looks);
            } else {
                s.moving = true;  // just set out
            }
            cars.push_back(s);
        }
        bool hold[2] = {false, false};
        for (auto& s : cars)
            if (!s.wreck && (s.inside || (s.inBand && s.wasInBand && s.moving))) hold[s.road] = true;

        // Cars closing in on a stopped car of their own lane wait behind it.
        for (auto& s : cars) {
            if (!s.moving || s.wreck) continue;
            const Seen* ahead = nearestAhead(cars, s);
            if (ahead && !ahead->moving && ahead->along - halfCar - (s.along + halfCar) < queueGap) stop(stage, s);
        }
        // Waiting cars go first when the crossing is free for their road, longest waiting first.
        std::vector<Seen*> waiting;
        for (auto& s : cars)
            if (!s.moving && !s.wreck) waiting.push_back(&s);
        std::sort(waiting.begin(), waiting.end(), [](const Seen* a, const Seen* b) { return a->waitedSince < b->waitedSince; });
        for (auto* s : waiting) {
            const Seen* ahead = nearestAhead(cars, *s);
            if (ahead && (!ahead->moving || ahead->along - halfCar - (s->along + halfCar) <= queueGap)) continue;
            if (!s->inBand) {
                release(stage, *s);
            } else if (!hold[1 - s->road]) {
                release(stage, *s);
                hold[s->road] = true;
            }
        }
        // Cars arriving at the crossing: the nearest first takes it for its road, the others stop.
        std::vector<Seen*> arriving;
        for (auto& s : cars)
            if (s.moving && !s.wreck && s.inBand && !s.wasInBand && !s.inside) arriving.push_back(&s);
        std::sort(arriving.begin(), arriving.end(), [](const Seen* a, const Seen* b) { return a->dist < b->dist; });
        for (auto* s : arriving) {
            if (hold[1 - s->road])
                stop(stage, *s);
            else
                hold[s->road] = true;
        }
        if (trace)
            for (auto& s : cars)
                std::fprintf(stderr, "look %d car %p x %.0f y %.0f road %d mv %d band %d was %d in %d dist %.0f hold %d%d\n",
                             looks, (void*)s.clip.get(), s.x, s.y, s.road, s.moving, s.inBand, s.wasInBand, s.inside,
                             s.dist, hold[0], hold[1]);
        for (auto& s : cars) next[s.clip.get()] = s;
        seen_ = std::move(next);
    }

    // Stops the first car found on the crossing, so that the next one runs into it.
    bool blockCrossing(const rt::Container& root, rt::Stage& stage) {
        auto layer = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerCar"));
        if (!layer) return false;
        for (auto& c : layer->children()) {
            auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
            if (!clip || clip->currentFrame() == 3) continue;
            Seen s = look(clip);
            if (!s.inside) continue;
            tap(stage, s);
            tap(stage, s);
            return true;
        }
        return false;
    }

private:
    struct Seen {
        std::shared_ptr<rt::Clip> clip;
        float x = 0, y = 0, dx = 1, dy = 0;
        int road = 0;  // 0 across, 1 down
        float lateral = 0, along = 0, zoneStart = 0, zoneEnd = 0, dist = 0;
        bool inside = false, inBand = false, wasInBand = false, moving = false, wreck = false;
        int waitedSince = 0;
    };

    Seen look(const std::shared_ptr<rt::Clip>& clip) const {
        Seen s;
        s.clip = clip;
        s.x = clip->x;
        s.y = clip->y;
        const float r = clip->rotation * 3.14159265f / 180;
        s.dx = std::round(std::cos(r));
        s.dy = std::round(std::sin(r));
        s.road = std::abs(s.dx) > 0.5f ? 0 : 1;
        s.wreck = clip->currentFrame() == 3;
        s.along = s.x * s.dx + s.y * s.dy;
        s.lateral = s.road == 0 ? s.y : s.x;
        const float lo = (s.road == 0 ? roadDownLeft : roadAcrossTop) - margin;
        const float hi = (s.road == 0 ? roadDownRight : roadAcrossBottom) + margin;
        const float dir = s.road == 0 ? s.dx : s.dy;
        s.zoneStart = dir > 0 ? lo : -hi;
        s.zoneEnd = dir > 0 ? hi : -lo;
        s.dist = s.zoneStart - (s.along + halfCar);
        s.inside = s.along + halfCar > s.zoneStart && s.along - halfCar < s.zoneEnd;
        s.inBand = !s.inside && s.dist >= 0 && s.dist < band;
        return s;
    }
    static bool sameLane(const Seen& a, const Seen& b) {
        return a.dx == b.dx && a.dy == b.dy && std::abs(a.lateral - b.lateral) < 10;
    }
    const Seen* nearestAhead(const std::vector<Seen>& cars, const Seen& s) const {
        const Seen* best = nullptr;
        for (auto& o : cars)
            if (&o != &s && sameLane(o, s) && o.along > s.along && (!best || o.along < best->along)) best = &o;
        return best;
    }
    void tap(rt::Stage& stage, const Seen& s) {
        rt::Point p = s.clip->localToGlobal({0, 0});
        stage.pointerDown(p.x, p.y);
        stage.pointerUp(p.x, p.y);
    }
    void stop(rt::Stage& stage, Seen& s) {
        if (!s.moving) return;
        tap(stage, s);  // faster
        tap(stage, s);  // stopped
        s.moving = false;
        s.waitedSince = looks;
        ++stops;
    }
    void release(rt::Stage& stage, Seen& s) {
        tap(stage, s);
        s.moving = true;
        ++releases;
    }

    std::map<const rt::DisplayObject*, Seen> seen_;
};

}  // namespace zmtest
