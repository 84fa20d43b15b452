/*
 * Registers a verb that passes the mark on to the headless backend and fails with a message under
 * any other.
 */
#include "app/FrameDriver.h"

#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/backend/HeadlessBackend.h"

void FrameDriver::addCommands(rt::ScriptRunner& script) {
    script.addCommand("frames mark", [](const std::vector<std::string>& a, std::string& error) {
        if (!a.empty()) {
            error = "frames mark takes no arguments";
            return false;
        }
        // The cast gives null for another backend, so both missing cases end in the same error.
        auto* hb = rt::Runtime::exists() ? dynamic_cast<rt::HeadlessBackend*>(rt::Runtime::current().backend()) : nullptr;
        if (!hb) {
            error = "frames are timed only headless";
            return false;
        }
        hb->markFrames();
        return true;
    });
}
