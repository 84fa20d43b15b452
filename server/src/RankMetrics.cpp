/*
 * Counts requests, errors and durations under one mutex and writes them out as Prometheus text.
 * The recording calls and render() take the same lock, so a rendered page shows one consistent
 * moment. Request, error and latency entries come into being at their first event, so a label that
 * has not occurred has no line, while the plain counters start at 0.
 */
#include "RankMetrics.h"

#include <cstdio>

namespace rankd {

namespace {
// Nine significant digits keep bucket bounds short and exact to read: 0.0005 stays "0.0005", where
// std::to_string would give "0.000500" and cut smaller values to zero.
std::string number(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}
}  // namespace

// Buckets are cumulative, as the format wants: 0.03 s raises the 0.05 bucket and each larger one.
// A time above 5 s raises no bucket and shows in `total` alone. The caller holds the mutex.
void RankMetrics::Histogram::observe(double seconds) {
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++counts[i];
    }
    ++total;
    sum += seconds;
}

void RankMetrics::request(std::int64_t type, int state, int error, double seconds) {
    if (type < 0 || type > 10) type = 0;
    std::lock_guard lock(mutex_);
    ++requests_[{type, state}];
    if (error != 0) ++errors_[error];
    latency_[type].observe(seconds);
}

void RankMetrics::commit(double seconds) {
    std::lock_guard lock(mutex_);
    commits_.observe(seconds);
}

void RankMetrics::lockedOut() {
    std::lock_guard lock(mutex_);
    ++lockedOut_;
}

void RankMetrics::scoreRefused() {
    std::lock_guard lock(mutex_);
    ++scoresRefused_;
}

std::uint64_t RankMetrics::requests(std::int64_t type, int state) const {
    std::lock_guard lock(mutex_);
    // find() instead of [], so that asking for an unseen pair adds no entry; it reads as 0.
    auto it = requests_.find({type, state});
    return it == requests_.end() ? 0 : it->second;
}

std::uint64_t RankMetrics::errors(int code) const {
    std::lock_guard lock(mutex_);
    auto it = errors_.find(code);
    return it == errors_.end() ? 0 : it->second;
}

// `labels` comes without braces, so `le` can join it: type="3" becomes {type="3",le="0.05"}, and
// an empty string gives {le="0.05"} with no stray comma.
void RankMetrics::renderHistogram(std::string& out, const std::string& name, const std::string& labels,
                                  const Histogram& h) {
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        out += name + "_bucket{" + labels + sep + "le=\"" + number(kBuckets[i]) + "\"} " +
               std::to_string(h.counts[i]) + "\n";
    }
    // The +Inf bucket has to equal _count, so both are written from `total`.
    out += name + "_bucket{" + labels + sep + "le=\"+Inf\"} " + std::to_string(h.total) + "\n";
    const std::string braces = labels.empty() ? "" : "{" + labels + "}";
    out += name + "_sum" + braces + " " + number(h.sum) + "\n";
    out += name + "_count" + braces + " " + std::to_string(h.total) + "\n";
}

std::string RankMetrics::render(std::int64_t boards, std::int64_t players) const {
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP rankd_requests_total Protocol requests answered, by request type and answer state.\n";
    out += "# TYPE rankd_requests_total counter\n";
    for (const auto& [key, n] : requests_) {
        out += "rankd_requests_total{type=\"" + std::to_string(key.first) + "\",state=\"" +
               std::to_string(key.second) + "\"} " + std::to_string(n) + "\n";
    }
    out += "# HELP rankd_errors_total Error answers by protocol error code.\n";
    out += "# TYPE rankd_errors_total counter\n";
    for (const auto& [code, n] : errors_) {
        out += "rankd_errors_total{code=\"" + std::to_string(code) + "\"} " + std::to_string(n) + "\n";
    }
    // Not a counter of its own: it repeats the 10001 entry of the error map, and is written as 0
    // while that entry does not exist, so the series is present from the start.
    auto limited = errors_.find(10001);
    out += "# HELP rankd_rate_limited_total Requests refused by a rate limit or a full hash queue (10001).\n";
    out += "# TYPE rankd_rate_limited_total counter\n";
    out += "rankd_rate_limited_total " + std::to_string(limited == errors_.end() ? 0 : limited->second) + "\n";
    out += "# HELP rankd_locked_out_total Logins refused because the account or the address was locked.\n";
    out += "# TYPE rankd_locked_out_total counter\n";
    out += "rankd_locked_out_total " + std::to_string(lockedOut_) + "\n";
    out += "# HELP rankd_scores_refused_total Uploads outside their board's score bounds.\n";
    out += "# TYPE rankd_scores_refused_total counter\n";
    out += "rankd_scores_refused_total " + std::to_string(scoresRefused_) + "\n";
    out += "# HELP rankd_request_seconds Time from a decoded request to its encrypted answer, by type.\n";
    out += "# TYPE rankd_request_seconds histogram\n";
    for (const auto& [type, h] : latency_) renderHistogram(out, "rankd_request_seconds", "type=\"" + std::to_string(type) + "\"", h);
    out += "# HELP rankd_commit_seconds Time of a write from the hand-over to the store to its commit.\n";
    out += "# TYPE rankd_commit_seconds histogram\n";
    renderHistogram(out, "rankd_commit_seconds", "", commits_);
    out += "# HELP rankd_boards Boards with at least one score.\n# TYPE rankd_boards gauge\n";
    out += "rankd_boards " + std::to_string(boards) + "\n";
    out += "# HELP rankd_players Registered players.\n# TYPE rankd_players gauge\n";
    out += "rankd_players " + std::to_string(players) + "\n";
    return out;
}

}  // namespace rankd
