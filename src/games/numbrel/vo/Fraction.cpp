#include "games/numbrel/vo/Fraction.h"

#include <limits>
#include <numeric>

namespace numbrel {

namespace {
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool mul(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }
}  // namespace

std::optional<Fraction> Fraction::of(std::int64_t num, std::int64_t den) {
    if (den == 0) return std::nullopt;
    // The most negative value has no positive counterpart: negating it or its gcd would wrap.
    if (num == kMin || den == kMin) return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t g = std::gcd(num, den);
    Fraction f;
    f.num_ = num / g;
    f.den_ = den / g;
    return f;
}

std::optional<Fraction> Fraction::plus(const Fraction& o) const {
    // Over the least common denominator, so sums of small values never come near the limits.
    std::int64_t g = std::gcd(den_, o.den_);
    std::int64_t l = 0, a = 0, b = 0, n = 0;
    if (!mul(den_ / g, o.den_, l) || !mul(num_, l / den_, a) || !mul(o.num_, l / o.den_, b) || !add(a, b, n))
        return std::nullopt;
    return of(n, l);
}

std::optional<Fraction> Fraction::minus(const Fraction& o) const {
    if (o.num_ == kMin) return std::nullopt;
    Fraction neg = o;
    neg.num_ = -o.num_;
    return plus(neg);
}

std::optional<Fraction> Fraction::times(const Fraction& o) const {
    // Cross-reduce first: both operands are in lowest terms, so the product then is too.
    std::int64_t g1 = std::gcd(num_, o.den_), g2 = std::gcd(o.num_, den_);
    if (g1 == 0) g1 = 1;
    if (g2 == 0) g2 = 1;
    std::int64_t n = 0, d = 0;
    if (!mul(num_ / g1, o.num_ / g2, n) || !mul(den_ / g2, o.den_ / g1, d)) return std::nullopt;
    return of(n, d);
}

std::optional<Fraction> Fraction::dividedBy(const Fraction& o) const {
    if (o.num_ == 0) return std::nullopt;
    auto inv = of(o.den_, o.num_);
    if (!inv) return std::nullopt;
    return times(*inv);
}

std::string Fraction::toString() const {
    return isWhole() ? std::to_string(num_) : std::to_string(num_) + "/" + std::to_string(den_);
}

}  // namespace numbrel
