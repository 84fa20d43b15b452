#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace rankd {

// The server's counters and latency histograms, rendered in the Prometheus text format.
// Thread-safe; label values are request types and error codes, so a hostile request cannot
// grow the label sets past the protocol's few types (unknown types count as type 0).
class RankMetrics {
public:
    static constexpr std::array<double, 13> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,    0.25,  0.5,    1,     2.5,  5};

    // One answered request: its type, answer state (0 or 1), error code (0 when none), time.
    void request(std::int64_t type, int state, int error, double seconds);
    // One write handed to the store until its commit returned.
    void commit(double seconds);
    void lockedOut();
    void scoreRefused();

    // The text of GET /metrics; `boards` and `players` are read from the store by the caller.
    std::string render(std::int64_t boards, std::int64_t players) const;

    std::uint64_t requests(std::int64_t type, int state) const;
    std::uint64_t errors(int code) const;

private:
    struct Histogram {
        std::array<std::uint64_t, kBuckets.size()> counts{};
        std::uint64_t total = 0;
        double sum = 0;
        void observe(double seconds);
    };
    static void renderHistogram(std::string& out, const std::string& name, const std::string& labels,
                                const Histogram& h);

    mutable std::mutex mutex_;
    std::map<std::pair<std::int64_t, int>, std::uint64_t> requests_;
    std::map<int, std::uint64_t> errors_;
    std::map<std::int64_t, Histogram> latency_;
    Histogram commits_;
    std::uint64_t lockedOut_ = 0;
    std::uint64_t scoresRefused_ = 0;
};

}  // namespace rankd
