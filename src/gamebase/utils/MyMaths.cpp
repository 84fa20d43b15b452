/*
 * Ranged draws, percentage chances and weighted picks all build on random(), so each one advances
 * the shared sequence that later draws continue.
 */
#include "gamebase/utils/MyMaths.h"

#include <cmath>
#include <numbers>

namespace gamebase {

double MyMaths::getRandom(double min, double max, bool isInt) {
    double r = random();
    if (!isInt) return r * (max - min) + min;
    double i = std::floor(min + 0.5), j = std::floor(max + 0.5);
    // The + 1 makes the upper bound reachable: for 0 to 3, floor(r * 4) gives 0, 1, 2 or 3.
    return std::floor(r * (j - i + 1) + i);
}

bool MyMaths::probability(double n) { return getRandom(0, 1) * 100 < n; }

int MyMaths::getProbability(const std::vector<double>& weights) {
    if (weights.empty()) return -1;
    double s = 0;
    for (double w : weights) s += w;
    // Weights {1, 3} draw 1 to 4: a 1 picks index 0, and 2 to 4 pick index 1.
    double k = getRandom(1, s, true), acc = 0;
    for (size_t j = 0; j < weights.size(); ++j) {
        acc += weights[j];
        if (acc >= k) return static_cast<int>(j);
    }
    return static_cast<int>(weights.size()) - 1;
}

std::vector<int> MyMaths::createOrderNumberList(int start, int end) {
    std::vector<int> out;
    // The counter is wider than int, so the loop still ends when end is INT_MAX.
    for (long long v = start; v <= end; ++v) out.push_back(static_cast<int>(v));
    return out;
}

double MyMaths::rToA(double radians) { return radians / std::numbers::pi * 180.0; }

}  // namespace gamebase
