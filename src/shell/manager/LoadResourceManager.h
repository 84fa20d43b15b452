#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Clock.h"

namespace shell {

class LoadXML;

// The loading steps of start-up: the save file, then the game list (DIR_DATA + "data.word").
// rHand() runs once both are done, after `delay` seconds (at once for 0). When the game list cannot
// be read the app cannot go on: fHand(url) is called instead.
class LoadResourceManager {
public:
    LoadResourceManager(std::function<void()> rHand, double delay = 0.5,
                        std::function<void(const std::string& url)> fHand = {});
    ~LoadResourceManager();

private:
    void loadList();
    void complete();
    std::function<void()> rHand_;
    std::function<void(const std::string&)> fHand_;
    double delay_;
    std::unique_ptr<LoadXML> loader_;
    rt::TimerScope timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
