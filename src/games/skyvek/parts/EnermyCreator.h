#pragma once
#include <memory>
#include <vector>

#include "games/skyvek/vo/EnermyShowVO.h"
#include "gamebase/data/Bounds.h"
#include "gamebase/utils/Heartbeat.h"

namespace skyvek {

// The wave generator: every 2 to 5 s (drawn anew for each wave) it sends the next wave's craft
// with CREATE_ENERMY; a boss every seventh wave when none is on screen; never more than MAX_CRAFT
// craft on screen.
class EnermyCreator {
public:
    static constexpr int MAX_CRAFT = 5;
    static constexpr int WAVE_MIN_S = 2, WAVE_MAX_S = 5;
    static constexpr int BOSS_EVERY = 7;

    explicit EnermyCreator(const gamebase::Bounds& bounds);
    ~EnermyCreator();
    EnermyCreator(const EnermyCreator&) = delete;
    EnermyCreator& operator=(const EnermyCreator&) = delete;

    gamebase::Bounds bounds;
    int count = 1;  // the number of the next wave
    bool isRunning() const { return running_; }
    const std::vector<EnermyShowVO>& list() const { return list_; }
    const gamebase::Heartbeat* heartbeat() const { return heartbeat_.get(); }

    void start();
    void stop();
    void destory();
    // Builds and sends the next wave (also called by the wave timer).
    void createEnermy();

    // The formation type and enemy ids of wave n (type -1: an empty wave).
    static void waveOf(int n, bool bossOnScreen, int& type, std::vector<int>& ids);

private:
    std::vector<EnermyShowVO> list_;
    std::unique_ptr<gamebase::Heartbeat> heartbeat_, retired_;
    bool running_ = false;
    bool destoryed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace skyvek
