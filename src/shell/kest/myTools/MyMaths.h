/*
 * Static helpers for random choice, sorting, list edits, numbers and display placement. The
 * templates have to be written here in full, while most other bodies sit in the source file.
 * randomAry draws its indices through getRandom, so it uses the same random source as the other
 * draws. sort, deleteInAry and unrepeatPush change the caller's list in place; randomAry works on
 * a copy.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"

namespace rt { class Container; class DisplayObject; }

namespace shell {

// Numeric and list tools with random selection. Random numbers come from the runtime's seeded source.
class MyMaths {
public:
    static void remove(rt::DisplayObject* obj);
    static std::vector<std::shared_ptr<rt::DisplayObject>> buildList(const rt::Container& container,
                                                                     const std::string& name = "item", int start = 1,
                                                                     int end = std::numeric_limits<int>::max());
    static double getRandom(double min, double max, bool isInt = false);
    static bool probability(double n = 0);
    // Weights as integers; texts of digits are accepted (anything else counts 0).
    static int getProbability(const std::vector<std::string>& list);
    static int getProbability(const std::vector<int>& list);

    // Picks len elements without using a position twice: each pick leaves the pool, so with five
    // elements the index is drawn from 0 to 4, then from 0 to 3. A len of 0, or one above the
    // size, returns the whole list in random order.
    template <class T>
    static std::vector<T> randomAry(const std::vector<T>& list, std::size_t len = 0) {
        std::vector<T> pool = list, out;
        if (len == 0 || len > pool.size()) len = pool.size();
        while (out.size() < len) {
            auto i = static_cast<std::size_t>(getRandom(0, static_cast<double>(pool.size()) - 1, true));
            out.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }

    // Sorts by several keys in turn: each a projection that compares records, and an ascending flag.
    template <class T>
    struct SortKey {
        std::function<double(const T&)> field;
        bool ascending = true;
    };
    // A later key counts only when the earlier ones tie, and records equal under every key keep
    // their order. A field must not return NaN, which would break the ordering that
    // std::stable_sort needs.
    template <class T>
    static void sort(std::vector<T>& source, const std::vector<SortKey<T>>& keys) {
        std::stable_sort(source.begin(), source.end(), [&](const T& a, const T& b) {
            for (auto& k : keys) {
                double x = k.field(a), y = k.field(b);
                if (x != y) return k.ascending ? x < y : x > y;
            }
            return false;
        });
    }

    // Removes the first match only, and returns a value whether or not one was found.
    template <class T>
    static T deleteInAry(std::vector<T>& list, const T& target) {
        auto it = std::find(list.begin(), list.end(), target);
        if (it != list.end()) list.erase(it);
        return target;
    }
    template <class T>
    static void unrepeatPush(std::vector<T>& list, const T& obj) {
        if (std::find(list.begin(), list.end(), obj) == list.end()) list.push_back(obj);
    }
    static std::vector<int> createOrderNumberList(int start, int end);
    static double rToA(double radians) { return radians / M_PI * 180.0; }
    // The upper bound is applied last, so it wins when min exceeds max: limitIn(5, 10, 3) gives 3.
    static double limitIn(double v, double min, double max) { return std::min(std::max(v, min), max); }
    static rt::Point changeCoorTo(const rt::DisplayObject& a, const rt::DisplayObject& b);
    static void autoFixSize(rt::DisplayObject& content, double screenWidth, double screenHeight, double uiWidth,
                            double uiHeight, double x0 = 0, double y0 = 0, bool pullUp = false);
};

}  // namespace shell
