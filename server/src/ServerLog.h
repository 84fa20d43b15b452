#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "NowFn.h"

namespace rankd {

// One JSON object per line: {"ts":ms,"event":...,fields...}. Callers pass only what is safe to
// keep: never passwords, login keys, the protocol key or request bodies.
class ServerLog {
public:
    // target: "stderr", "stdout", "none" or a file path (appended).
    ServerLog(const std::string& target, NowFn now);
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    bool enabled() const { return out_ != nullptr; }
    void write(const std::string& event, nlohmann::json fields = nlohmann::json::object());

private:
    NowFn now_;
    std::FILE* out_ = nullptr;
    bool owned_ = false;
    std::mutex mutex_;
};

}  // namespace rankd
