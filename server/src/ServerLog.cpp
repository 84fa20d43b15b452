/*
 * Builds each line as JSON outside the lock, then writes and flushes it under the lock, so lines
 * of different threads do not mix. Only a file opened here is closed again, not stderr or stdout.
 */
#include "ServerLog.h"

namespace rankd {

ServerLog::ServerLog(const std::string& target, NowFn now) : now_(std::move(now)) {
    if (target == "none") return;
    if (target == "stderr") {
        out_ = stderr;
    } else if (target == "stdout") {
        out_ = stdout;
    } else {
        out_ = std::fopen(target.c_str(), "a");
        owned_ = out_ != nullptr;
        if (!out_) {
            out_ = stderr;  // keep logging somewhere rather than going silent
            write("log_open_failed", {{"path", target}});
        }
    }
}

ServerLog::~ServerLog() {
    if (owned_) std::fclose(out_);
}

void ServerLog::write(const std::string& event, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::json line = {{"ts", now_()}, {"event", event}};
    if (fields.is_object()) line.update(fields);
    // Invalid UTF-8 in a field is replaced; the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace rankd
