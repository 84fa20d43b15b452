#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace numbrel {

// An exact rational over 64-bit integers, always in lowest terms with a positive denominator.
// Operations that would overflow, and division by zero, give no value instead of a wrong one.
class Fraction {
public:
    constexpr Fraction() = default;
    constexpr Fraction(std::int64_t whole) : num_(whole) {}  // NOLINT: a whole number is a fraction
    // num / den reduced; none for a zero denominator or a value out of range.
    static std::optional<Fraction> of(std::int64_t num, std::int64_t den);

    std::int64_t num() const { return num_; }
    std::int64_t den() const { return den_; }
    bool isWhole() const { return den_ == 1; }
    bool isZero() const { return num_ == 0; }

    std::optional<Fraction> plus(const Fraction& o) const;
    std::optional<Fraction> minus(const Fraction& o) const;
    std::optional<Fraction> times(const Fraction& o) const;
    std::optional<Fraction> dividedBy(const Fraction& o) const;

    bool operator==(const Fraction& o) const = default;
    // "8/3", "-5", "-1/2".
    std::string toString() const;

private:
    std::int64_t num_ = 0;
    std::int64_t den_ = 1;
};

}  // namespace numbrel
