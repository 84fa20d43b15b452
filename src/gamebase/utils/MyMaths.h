#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/Geometry.h"
#include "runtime/Random.h"

namespace gamebase {

// Random numbers and list tools of the framework. Draws come from the framework's own source,
// which the game root seeds from the runtime's seeded source, so headless runs repeat under a seed.
class MyMaths {
public:
    static void seed(std::uint32_t s) { source().seed(s); }
    static double random() { return source().next(); }  // [0, 1)
    // Real in [min, max); with isInt a whole number from round(min) to round(max), both included
    // (halves round upwards).
    static double getRandom(double min, double max, bool isInt = false);
    static bool probability(double n = 0);  // true with a chance of n per cent
    // Index of a weighted pick; the last index when no running sum reaches the draw, -1 for no weights.
    static int getProbability(const std::vector<double>& weights);

    // len elements drawn without replacement (all of them when len is 0 or too large).
    template <class T>
    static std::vector<T> randomAry(const std::vector<T>& list, size_t len = 0) {
        // Each draw takes the i-th of the items still left, in list order. A Fenwick tree of the
        // items left finds it in O(log n), so large lists (question banks) shuffle in O(n log n)
        // with exactly the draws of the plain remove-from-the-middle loop.
        const size_t m = list.size();
        const size_t n = (len == 0 || len > m) ? m : len;
        std::vector<T> out;
        out.reserve(n);
        std::vector<size_t> left(m + 1);
        for (size_t k = 1; k <= m; ++k) left[k] = k & (~k + 1);
        size_t top = 1;
        while (top * 2 <= m) top *= 2;
        for (size_t remaining = m; out.size() < n; --remaining) {
            auto i = static_cast<size_t>(random() * static_cast<double>(remaining));
            if (i >= remaining) i = remaining - 1;
            size_t pos = 0, want = i + 1;
            for (size_t step = top; step; step >>= 1)
                if (pos + step <= m && left[pos + step] < want) {
                    pos += step;
                    want -= left[pos];
                }
            out.push_back(list[pos]);
            for (size_t k = pos + 1; k <= m; k += k & (~k + 1)) --left[k];
        }
        return out;
    }
    static std::vector<int> createOrderNumberList(int start, int end);
    static double limitIn(double v, double min, double max) { return std::min(std::max(v, min), max); }
    template <class T>
    static void unrepeatPush(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static T deleteInAry(std::vector<T>& list, const T& item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
        return item;
    }
    static double rToA(double radians);

    // Display helpers, kept inline so the number tools carry no display dependency.
    static void remove(rt::DisplayObject* o) {
        if (o && o->parent()) o->removeFromParent();
    }
    // Children named name+start, name+(start+1), ... up to the first missing one or end.
    static std::vector<rt::DisplayObjectPtr> buildList(const rt::Container& c, const std::string& name = "item",
                                                       int start = 1, int end = INT_MAX) {
        std::vector<rt::DisplayObjectPtr> out;
        for (long long i = start; i <= end; ++i) {
            auto child = c.getChildByName(name + std::to_string(i));
            if (!child) break;
            out.push_back(child);
        }
        return out;
    }
    // Stage position of a's origin minus that of b's.
    static rt::Point changeCoorTo(const rt::DisplayObject& a, const rt::DisplayObject& b) {
        rt::Point pa = a.localToGlobal({0, 0}), pb = b.localToGlobal({0, 0});
        return {pa.x - pb.x, pa.y - pb.y};
    }

private:
    static rt::Random& source() {
        static auto* r = new rt::Random(1);  // never destroyed: usable during static teardown
        return *r;
    }
};

}  // namespace gamebase
