/*
 * Gives the current time from the system clock or from a set moment plus elapsed app time, and
 * converts between time values and local date text. set records the base moment and the app
 * clock's reading as a pair, and now adds the difference between that reading and the present one.
 */
#include "core/WallClock.h"

#include <chrono>
#include <cstdio>

#include "runtime/Clock.h"
#include "runtime/Runtime.h"

namespace core {

namespace {
double appMs() { return rt::Runtime::exists() ? rt::Runtime::current().clock().now() : 0.0; }
}  // namespace

std::time_t WallClock::now() const {
    if (!base_) return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Milliseconds become whole seconds, fraction dropped: set at 1000 and asked at 3500 adds 2.
    return *base_ + static_cast<std::time_t>((appMs() - baseAppMs_) / 1000.0);
}

void WallClock::set(std::time_t t) {
    base_ = t;
    baseAppMs_ = appMs();
}

std::optional<std::time_t> WallClock::parse(const std::string& text) {
    std::tm tm{};
    char sep = 0;
    int n = 0;
    // %n stores how many characters were consumed and is not counted in the result, so a full
    // match is 6.
    const int got = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &sep,
                                &tm.tm_hour, &tm.tm_min, &n);
    if (got != 6 || (sep != 'T' && sep != ' ')) return std::nullopt;
    std::size_t used = static_cast<std::size_t>(n);
    if (used < text.size()) {
        int m = 0;
        if (std::sscanf(text.c_str() + used, ":%2d%n", &tm.tm_sec, &m) != 1) return std::nullopt;
        used += static_cast<std::size_t>(m);
    }
    // Rejects trailing text: "2024-05-01T10:30:15x" uses 16 + 3 = 19 of 20 characters.
    if (used != text.size()) return std::nullopt;
    if (tm.tm_year < 1970 || tm.tm_year > 9999 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0; -1 lets mktime work out daylight saving.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

std::tm WallClock::local(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string WallClock::day(std::time_t t) {
    const std::tm tm = local(t);
    char b[3 * 12];  // room for any three ints, though a real date takes 10
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return b;
}

std::string WallClock::dateTime(std::time_t t) {
    const std::tm tm = local(t);
    char b[6 * 12];  // room for any six ints, though a real time takes 19
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return b;
}

}  // namespace core
