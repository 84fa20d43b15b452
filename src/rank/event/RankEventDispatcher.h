#pragma once
#include <any>
#include <string>

#include "core/Single.h"
#include "runtime/EventDispatcher.h"

namespace rank {

// The leaderboard client's own process-wide event bus; nothing outside the client listens on it.
class RankEventDispatcher : public rt::EventDispatcher, public core::Single<RankEventDispatcher> {
public:
    void send(const std::string& type, std::any data = {});
};

}  // namespace rank
