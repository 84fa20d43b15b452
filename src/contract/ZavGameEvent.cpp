/*
 * Turns an event into one line of text for logs and debugging. toString() writes the event's own
 * fields and hands the untyped payload to anyText(), which tries one known type after another and
 * calls itself for lists. Nothing here changes the event or calls a callback it carries.
 */
#include "contract/ZavGameEvent.h"

#include <sstream>

#include "contract/ReadDataEventVO.h"
#include "contract/SaveDataEventVO.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/TipsEventVO.h"

namespace contract {

namespace {
// A pointer any_cast matches the exact stored type only, without conversion: an int 3 gives 3, a
// double 1.5 gives 1.500000, while a float or a string literal stored as const char* ends as
// "object". A new payload struct needs its own branch here to show its fields.
std::string anyText(const std::any& a) {
    if (!a.has_value()) return "null";
    if (auto p = std::any_cast<int>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<double>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<std::string>(&a)) return "\"" + *p + "\"";
    if (auto p = std::any_cast<bool>(&a)) return *p ? "true" : "false";
    if (auto p = std::any_cast<std::vector<std::any>>(&a)) {
        std::string s = "[";
        // The comma goes before each element but the first, so a list of 1 and "a" gives [1,"a"].
        for (size_t i = 0; i < p->size(); ++i) s += (i ? "," : "") + anyText((*p)[i]);
        return s + "]";
    }
    // Callbacks have no printable content, so comparing the type is enough.
    if (a.type() == typeid(ZavGameEvent::ReadCallback) || a.type() == typeid(ZavGameEvent::SaveCallback))
        return "function";
    if (auto p = std::any_cast<ShareButtonEventVO>(&a)) return "{score:" + std::to_string(p->score) + "}";
    if (auto p = std::any_cast<TipsEventVO>(&a)) return "{text:\"" + p->text + "\"}";
    if (auto p = std::any_cast<SaveDataEventVO>(&a)) return "{text:\"" + p->text + "\",done:function}";
    if (a.type() == typeid(ReadDataEventVO)) return "{answer:function}";
    return "object";
}
int phaseNumber(rt::EventPhase p) {
    switch (p) {
        case rt::EventPhase::Capturing: return 1;
        case rt::EventPhase::AtTarget: return 2;
        case rt::EventPhase::Bubbling: return 3;
        default: return 0;
    }
}
}  // namespace

std::string ZavGameEvent::toString() const {
    std::ostringstream o;
    o << "[ZavGameEvent type=\"" << type << "\" data=" << anyText(data) << " bubbles=" << (bubbles ? "true" : "false")
      << " cancelable=" << (cancelable ? "true" : "false") << " eventPhase=" << phaseNumber(eventPhase) << "]";
    return o.str();
}

}  // namespace contract
