#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/data/Bounds.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Clip.h"
#include "runtime/Geometry.h"

namespace gamebase {

class UIGameBase;

// The game-wide facade for the input gate, sound and small utilities; also runs the teardown.
class GameManager : public LaunchSingleton<GameManager> {
public:
    // The input gate: closed when a launch begins, opened by every new scene.
    bool canClick = false;

    // Releases everything of the running launch (see docs/gamebase.md for the order).
    void destoryGame();

    void startBGSound(const std::string& name);  // 999 repetitions
    void startBoxSound(const std::string& name, int times = 1, std::function<void()> callBack = {});
    void startSound(const std::string& name, int times = 1, std::function<void()> callBack = {});
    void stopSound(const std::string& name);
    void stopAndStartSound(const std::string& name, int times = 1, std::function<void()> callBack = {});
    void setAllVolume(float volume);
    void stopAllSounds(const std::vector<std::string>& except = {});

    // Deals the elements' positions out among them at random.
    void randomPosition(const std::vector<std::shared_ptr<UIGameBase>>& list);
    void randomPosition(const std::vector<rt::DisplayObjectPtr>& list);
    // The clip's rectangle; the clip leaves the display tree unless remove is false.
    Bounds getBoundsByClip(const rt::DisplayObjectPtr& clip, bool remove = true);
    // The item nearest to the point among those nearer than STAGE_HEIGHT; earlier wins ties.
    template <class P>
    P getMinDistanceItem(rt::Point point, const std::vector<P>& list) {
        P best{};
        double bestD = nearLimit();
        for (auto& it : list) {
            if (!it) continue;
            double ix, iy;
            if constexpr (requires { it->x(); }) {
                ix = it->x();
                iy = it->y();
            } else {
                ix = it->x;
                iy = it->y;
            }
            double dx = ix - point.x, dy = iy - point.y;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < bestD) {
                bestD = d;
                best = it;
            }
        }
        return best;
    }

private:
    static double nearLimit();
};

}  // namespace gamebase
