#pragma once
// The debug console: every layer prints here; the shell's debug overlay mirrors it on screen in debug mode.
#include <functional>
#include <string>

namespace rt {

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;
    static void print(const std::string& line);
    // One extra sink (the on-screen overlay); lines always go to stderr as well.
    static void setSink(Sink sink);
    static void setQuiet(bool quiet);  // tests silence stderr but sinks still see lines
};

}  // namespace rt
