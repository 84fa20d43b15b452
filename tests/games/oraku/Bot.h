#pragma once
// A player that looks only at the display tree, as a child looks at the table: it remembers the
// face it saw at each place, turns up a known pair when it has one, and otherwise a card it has
// not seen yet, then that card's twin if it knows where it lies. It taps through the stage.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace oktest {

class Bot {
public:
    using Place = std::pair<int, int>;

    // One look at the table and at most one tap; whether it tapped. Looks must be at least two
    // frames apart, so that a tapped card has visibly started to turn by the next look.
    bool act(const rt::Container& root, rt::Stage& stage) {
        auto table = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerPoker"));
        if (!table) return false;
        std::vector<Card> cards = look(*table);
        if (cards.empty()) return false;

        // A card tapped last look that still lies idle: the tap did not count (the table was closed).
        if (open_) {
            auto c = at(cards, *open_);
            if (!c || (c->idle && justTapped_)) open_.reset();
        }
        justTapped_ = false;

        if (!open_) {
            // A pair already known: its first card.
            for (auto& a : cards) {
                if (!a.idle || !known_.count(a.place)) continue;
                for (auto& b : cards)
                    if (b.place != a.place && b.idle && known_.count(b.place) && known_[b.place] == known_[a.place])
                        return tap(stage, a, true);
            }
            for (auto& a : cards)
                if (a.idle && !known_.count(a.place)) return tap(stage, a, true);
            for (auto& a : cards)
                if (a.idle) return tap(stage, a, true);
            return false;
        }
        // The open card's face first, then its twin, or a card not seen yet.
        auto face = known_.find(*open_);
        if (face == known_.end()) return false;
        for (auto& b : cards)
            if (b.place != *open_ && known_.count(b.place) && known_[b.place] == face->second) {
                if (b.idle) return tap(stage, b, false);
                return false;  // its twin is still turning back: wait for it
            }
        for (auto& b : cards)
            if (b.place != *open_ && b.idle && !known_.count(b.place)) return tap(stage, b, false);
        return false;
    }

    int taps = 0;
    int deals = 0;

private:
    struct Card {
        Place place;
        bool idle;  // face down, flat and opaque: the only card that takes a tap
        std::shared_ptr<rt::Clip> obj;
    };

    std::vector<Card> look(const rt::Container& table) {
        std::vector<Card> out;
        std::vector<const rt::DisplayObject*> sig;
        for (int i = 0; i < table.numChildren(); ++i) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(table.getChildAt(i));
            if (!c) continue;
            sig.push_back(c.get());
            Place p{static_cast<int>(c->x), static_cast<int>(c->y)};
            bool gone = c->alpha < 0.999f || !c->visible;
            if (gone) {
                known_.erase(p);
                continue;
            }
            if (auto f = std::dynamic_pointer_cast<rt::Clip>(c->getChildByName("face"))) known_[p] = f->symbolName();
            out.push_back({p, c->currentFrame() == 2 && c->scaleX >= 0.999f && !c->getChildByName("face"), c});
        }
        if (sig != deal_) {  // a new deal: nothing known of it
            deal_ = sig;
            known_.clear();
            open_.reset();
            ++deals;
            for (auto& c : out)
                if (auto f = std::dynamic_pointer_cast<rt::Clip>(c.obj->getChildByName("face"))) known_[c.place] = f->symbolName();
        }
        return out;
    }
    static const Card* at(const std::vector<Card>& cards, Place p) {
        for (auto& c : cards)
            if (c.place == p) return &c;
        return nullptr;
    }
    bool tap(rt::Stage& stage, const Card& c, bool first) {
        rt::Rect r = c.obj->getBounds(nullptr);
        stage.pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        stage.pointerUp(r.x + r.width / 2, r.y + r.height / 2);
        ++taps;
        if (first) {
            open_ = c.place;
            justTapped_ = true;
        } else {
            open_.reset();
        }
        return true;
    }

    std::map<Place, std::string> known_;
    std::optional<Place> open_;
    bool justTapped_ = false;
    std::vector<const rt::DisplayObject*> deal_;
};

}  // namespace oktest
