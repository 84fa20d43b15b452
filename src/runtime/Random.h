#pragma once
#include <cstdint>
#include <random>

namespace rt {

// The one random source of the app, seeded from the command line (--seed) for reproducible runs.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : eng_(seed) {}
    void seed(std::uint32_t s) { eng_.seed(s); }
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(eng_); }  // [0,1)
    int nextInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(eng_); }  // inclusive
    std::mt19937& engine() { return eng_; }

private:
    std::mt19937 eng_;
};

}  // namespace rt
