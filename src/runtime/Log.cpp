#include "runtime/Log.h"

#include <cstdio>
#include <mutex>

namespace rt {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& sinkRef() {
    static Log::Sink s;
    return s;
}
bool& quietRef() {
    static bool q = false;
    return q;
}
}  // namespace

void Log::print(const std::string& line) {
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        if (!quietRef()) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        sink = sinkRef();
    }
    // Called outside the lock; a sink that logs while showing a line only reaches stderr, never
    // itself again.
    thread_local bool inSink = false;
    if (sink && !inSink) {
        inSink = true;
        try {
            sink(line);
        } catch (...) {
        }
        inSink = false;
    }
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sinkRef() = std::move(sink);
}

void Log::setQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(logMutex());
    quietRef() = quiet;
}

}  // namespace rt
