#include "core/GrownUpCheck.h"

#include "runtime/Log.h"

namespace core {

void GrownUpCheck::request(std::function<void()> passed) {
    if (!ask) {
        rt::Log::print("grown-up check: none set up; nothing opened");
        return;
    }
    auto a = ask;  // the call may replace it
    a(std::move(passed));
}

}  // namespace core
