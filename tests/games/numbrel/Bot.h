#pragma once
// A player that looks only at the display tree: it reads the numbers on the bottles from their
// digit glyphs, finds a way to 24 by trying every pair and pot, and drags the bottles into the
// pots' slots through the stage. The pots are told apart by their place, as a child tells them
// apart by their signs (add, subtract, multiply, divide from left to right).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/numbrel/vo/Fraction.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace nbtest {

class Bot {
public:
    using Fraction = numbrel::Fraction;
    struct Move {
        size_t a = 0, b = 0;  // indices into the bottles read
        int pot = 0;          // 1..4
    };
    struct Seen {
        std::shared_ptr<rt::DisplayObject> skin;
        Fraction value;
    };

    // The bottles on the table with the values their displays show.
    static std::vector<Seen> read(const rt::Container& root) {
        std::vector<Seen> out;
        auto box = std::dynamic_pointer_cast<rt::Container>(root.findByName("containerBottle"));
        if (!box) return out;
        for (int i = 0; i < box->numChildren(); ++i) {
            auto b = std::dynamic_pointer_cast<rt::Container>(box->getChildAt(i));
            if (!b || !b->visible) continue;
            auto frac = std::dynamic_pointer_cast<rt::Container>(b->getChildByName("fraction_mc"));
            std::optional<Fraction> v;
            if (frac && frac->visible) {
                auto n = number(frac->getChildByName("score1")), d = number(frac->getChildByName("score2"));
                if (n && d) v = Fraction::of(*n, *d);
            } else if (auto n = number(b->getChildByName("score_mc"))) {
                v = Fraction(*n);
            }
            if (v) out.push_back({b, *v});
        }
        return out;
    }

    // The digits under an anchor, left to right (frames 1-9, 10 zero, 12 minus).
    static std::optional<long long> number(const std::shared_ptr<rt::DisplayObject>& anchor) {
        auto c = std::dynamic_pointer_cast<rt::Container>(anchor);
        if (!c) return std::nullopt;
        std::vector<std::pair<float, int>> glyphs;
        for (int i = 0; i < c->numChildren(); ++i) {
            auto digits = std::dynamic_pointer_cast<rt::Container>(c->getChildAt(i));
            if (!digits || !digits->visible) continue;
            for (int k = 0; k < digits->numChildren(); ++k)
                if (auto g = std::dynamic_pointer_cast<rt::Clip>(digits->getChildAt(k)))
                    glyphs.push_back({g->x, g->currentFrame()});
        }
        if (glyphs.empty()) return std::nullopt;
        std::sort(glyphs.begin(), glyphs.end());
        long long v = 0;
        bool negative = false;
        for (auto [x, frame] : glyphs) {
            if (frame == 12) negative = true;
            else if (frame >= 1 && frame <= 10) v = v * 10 + (frame % 10);
        }
        return negative ? -v : v;
    }

    static std::optional<Fraction> apply(int pot, const Fraction& a, const Fraction& b) {
        switch (pot) {
            case 1: return a.plus(b);
            case 2: return a.minus(b);
            case 3: return a.times(b);
            case 4: return a.dividedBy(b);
            default: return std::nullopt;
        }
    }

    // The first move of a way to 24 from these values, if there is one.
    static std::optional<Move> plan(const std::vector<Fraction>& v) {
        if (v.size() == 1) return std::nullopt;
        for (size_t a = 0; a < v.size(); ++a)
            for (size_t b = 0; b < v.size(); ++b) {
                if (a == b) continue;
                for (int pot = 1; pot <= 4; ++pot) {
                    auto r = apply(pot, v[a], v[b]);
                    if (!r) continue;
                    std::vector<Fraction> next{*r};
                    for (size_t k = 0; k < v.size(); ++k)
                        if (k != a && k != b) next.push_back(v[k]);
                    if ((next.size() == 1 && next[0] == Fraction(24)) || (next.size() > 1 && plan(next)))
                        return Move{a, b, pot};
                }
            }
        return std::nullopt;
    }

    // One move through the stage: two drags. False when the table shows no way to 24.
    bool act(const rt::Container& root, rt::Stage& stage) {
        auto seen = read(root);
        std::vector<Fraction> values;
        for (auto& s : seen) values.push_back(s.value);
        auto m = plan(values);
        if (!m) return false;
        auto pot = std::dynamic_pointer_cast<rt::Container>(root.findByName("pot" + std::to_string(m->pot)));
        auto inner = pot ? std::dynamic_pointer_cast<rt::Container>(pot->getChildByName("pot")) : nullptr;
        if (!inner) return false;
        auto s1 = inner->getChildByName("pos1"), s2 = inner->getChildByName("pos2");
        if (!s1 || !s2) return false;
        drag(stage, seen[m->a].skin->localToGlobal({0, 0}), s1->localToGlobal({0, 0}));
        drag(stage, seen[m->b].skin->localToGlobal({0, 0}), s2->localToGlobal({0, 0}));
        ++moves;
        return true;
    }

    static void drag(rt::Stage& stage, rt::Point a, rt::Point b) {
        stage.pointerDown(a.x, a.y);
        for (int i = 1; i <= 3; ++i) {
            float t = static_cast<float>(i) / 3;
            stage.pointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        stage.pointerUp(b.x, b.y);
    }

    int moves = 0;
};

}  // namespace nbtest
