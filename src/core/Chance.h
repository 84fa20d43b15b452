#pragma once
#include <string>
#include <vector>

namespace core {

// Random draws on the runtime's one seeded source, shared by the shell's MyMaths and the remote
// parameters and advertising, so a run with a given --seed draws the same everywhere.
class Chance {
public:
    // Uniform in [min, max); with isInt, a whole number from round(min) to round(max) inclusive.
    static double getRandom(double min, double max, bool isInt = false);
    // True with n percent chance: never for n <= 0, always for n >= 100.
    static bool probability(double n = 0);
    // Index picked by weight: r from 1 to the sum; the first index whose running sum reaches r;
    // the last index when none does (all weights 0); -1 for an empty list.
    static int getProbability(const std::vector<int>& list);
    // The same with each weight taken as an integer; texts of digits are accepted (anything else 0).
    static int getProbability(const std::vector<std::string>& list);
};

}  // namespace core
