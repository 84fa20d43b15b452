#pragma once
#include <cstdint>
#include <memory>

namespace rt {
class Clock;
class HttpClient;
}  // namespace rt

namespace rank {

// Where the leaderboard client finds its clock and its HTTP client: those of the current runtime,
// unless a pair was bound explicitly (a tool or test that runs the client without a whole runtime).
// binding() changes whenever the pair in use changes, so holders of timers on the old clock know
// that their handles mean nothing any more.
class RankPlatform {
public:
    static RankPlatform& I();

    // The caller keeps the HTTP client alive while the clock lives or until unbind(); a bound clock
    // that goes away ends the binding by itself.
    void bind(rt::Clock& clock, rt::HttpClient& http);
    void unbind();

    rt::Clock* clock();        // nullptr when there is neither a bound pair nor a runtime
    rt::HttpClient* http();
    std::uint64_t binding();   // 0 when there is nothing to run on

    // Milliseconds of the platform clock, whole.
    std::int64_t nowMs();
    // Milliseconds since the Unix epoch (the protocol's requestTime).
    static std::int64_t epochMs();

private:
    RankPlatform() = default;
    void refresh();

    rt::Clock* boundClock_ = nullptr;
    rt::HttpClient* boundHttp_ = nullptr;
    std::weak_ptr<void> boundLife_;    // expires with the bound clock
    std::weak_ptr<void> runtimeLife_;  // expires with the clock of the runtime we follow
    bool followingRuntime_ = false;
    std::uint64_t binding_ = 0;
    std::uint64_t nextBinding_ = 1;
};

}  // namespace rank
