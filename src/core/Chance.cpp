/*
 * Draws random numbers, yes-or-no chances and weighted picks. Everything goes through getRandom(),
 * which takes one value from the current runtime's source, so a runtime must exist and each extra
 * draw shifts the results of later ones.
 */
#include "core/Chance.h"

#include <charconv>
#include <cmath>

#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace core {

double Chance::getRandom(double min, double max, bool isInt) {
    double r = rt::Runtime::current().random().next();
    if (isInt) {
        double i = std::round(min), j = std::round(max);
        // The + 1 makes the upper end reachable: for 1 to 3, a draw of 0.99 gives floor(0.99 * 3 +
        // 1) = 3.
        return std::floor(r * (j - i + 1) + i);
    }
    return r * (max - min) + min;
}

bool Chance::probability(double n) { return getRandom(0, 1) * 100 < n; }

// With weights 2, 0, 3 the total is 5; a draw of 3 passes the running sums 2 and 2 and stops at 5,
// index 2. A zero weight adds nothing to the sum, so it is passed over.
int Chance::getProbability(const std::vector<int>& list) {
    if (list.empty()) return -1;
    // Summed in long long, since the weights together can exceed an int.
    long long total = 0;
    for (int w : list) total += w;
    auto r = static_cast<long long>(getRandom(1, static_cast<double>(total), true));
    long long run = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        run += list[i];
        if (run >= r) return static_cast<int>(i);
    }
    return static_cast<int>(list.size()) - 1;
}

int Chance::getProbability(const std::vector<std::string>& list) {
    std::vector<int> w;
    for (auto& s : list) {
        int v = 0;
        auto b = s.data(), e = s.data() + s.size();
        while (b < e && *b == ' ') ++b;
        // Reading stops at the first character that is no digit, so "3.7" counts as 3. from_chars
        // skips no blanks itself, hence the loop before it.
        std::from_chars(b, e, v);  // not a number: 0
        w.push_back(v);
    }
    return getProbability(w);
}

}  // namespace core
