/*
 * Decides whether an event's payload counts as data by probing the std::any for one stored type
 * after another.
 */
#include "gamebase/event/GameEvent.h"

#include <cmath>

namespace gamebase {

bool GameEvent::carries(const std::any& d) {
    if (!d.has_value()) return false;
    if (auto p = std::any_cast<bool>(&d)) return *p;
    if (auto p = std::any_cast<int>(&d)) return *p != 0;
    if (auto p = std::any_cast<unsigned>(&d)) return *p != 0;
    if (auto p = std::any_cast<long>(&d)) return *p != 0;
    if (auto p = std::any_cast<long long>(&d)) return *p != 0;
    if (auto p = std::any_cast<float>(&d)) return *p != 0 && !std::isnan(*p);
    if (auto p = std::any_cast<double>(&d)) return *p != 0 && !std::isnan(*p);
    if (auto p = std::any_cast<std::string>(&d)) return !p->empty();
    if (auto p = std::any_cast<const char*>(&d)) return *p && **p;
    // A type not probed above, such as a struct or a short, counts as data even when it is zero.
    return true;
}

}  // namespace gamebase
