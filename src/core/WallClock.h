#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "core/Single.h"

namespace core {

// The date and time of day the app keeps its records by (the play limit's day, the progress file).
// By default the system's local time. Once set (the command line's --date, a script's `date set`,
// a test), it counts on from the set moment by the app's own clock, so a headless run on the virtual
// clock sees days pass exactly as its frames say.
class WallClock : public Single<WallClock> {
public:
    std::time_t now() const;
    void set(std::time_t t);
    void useSystem() { base_.reset(); }

    // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (or a space for the T), local time.
    static std::optional<std::time_t> parse(const std::string& text);
    static std::string day(std::time_t t);       // "YYYY-MM-DD"
    static std::string dateTime(std::time_t t);  // "YYYY-MM-DD HH:MM:SS"
    static std::tm local(std::time_t t);

private:
    std::optional<std::time_t> base_;
    double baseAppMs_ = 0;
};

}  // namespace core
