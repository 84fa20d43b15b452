/*
 * Registers two script verbs that compare resident memory at two moments. They share one number,
 * the mark, so the marking verb must succeed before the checking verb can pass; both read memory
 * after a trim.
 */
#include "app/MemoryDriver.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Log.h"
#include "runtime/ScriptRunner.h"
#include "runtime/backend/ProcessMemory.h"

namespace {

// Counts in units of 1048576 bytes: 1572864 gives "1.5 MB".
std::string mb(std::size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1 << 20));
    return buf;
}

}  // namespace

void MemoryDriver::addCommands(rt::ScriptRunner& script) {
    // Both handlers hold this pointer, so the mark outlives this call. Zero means no mark, which
    // is also what a failed reading leaves.
    auto mark = std::make_shared<std::size_t>(0);
    script.addCommand("memory mark", [mark](const std::vector<std::string>& a, std::string& error) {
        if (!a.empty()) {
            error = "memory mark takes no arguments";
            return false;
        }
        *mark = rt::ProcessMemory::residentAfterTrim();
        if (*mark == 0) {
            error = "resident memory cannot be read here";
            return false;
        }
        rt::Log::print("memory: mark at " + mb(*mark) + " resident");
        return true;
    });
    script.addCommand("expect memory within", [mark](const std::vector<std::string>& a, std::string& error) {
        double limit = -1;
        if (a.size() != 2 || a[1] != "MB" || std::sscanf(a[0].c_str(), "%lf", &limit) != 1 || limit < 0) {
            error = "expect memory within N MB";
            return false;
        }
        if (*mark == 0) {
            error = "no memory mark yet";
            return false;
        }
        const std::size_t now = rt::ProcessMemory::residentAfterTrim();
        // Subtracted as doubles, because the unsigned difference would wrap when memory has
        // shrunk. Past the check below, now exceeds the mark, so the message can subtract
        // directly.
        const double over = (double(now) - double(*mark)) / (1 << 20);
        rt::Log::print("memory: " + mb(now) + " resident, " + mb(now > *mark ? now - *mark : 0) + " over the mark");
        if (over <= limit) return true;
        error = "resident memory is " + mb(now) + ", " + mb(now - *mark) + " over the mark (at most " + a[0] + " MB)";
        return false;
    });
}
