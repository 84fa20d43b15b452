#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace rt {
class Stage;
class DisplayObject;
}  // namespace rt

namespace gamebase {

// The game's side of its link with the host: where it runs and what it tells the host. Every
// message is a ZavGameEvent dispatched on ROOT, not bubbling; the host catches it in the capture
// phase on an ancestor. The root and the stage are held weakly: a message sent after the game
// was released goes nowhere.
class AppVO {
public:
    static inline std::weak_ptr<rt::Stage> STAGE;
    static inline std::weak_ptr<rt::DisplayObject> ROOT;
    static inline std::string JOB_PATH;
    static inline std::string QUE_PATH;
    static inline int STAGE_WIDTH = 1024;
    static inline int STAGE_HEIGHT = 768;
    static inline int FPS = 24;

    // True when the root sits inside a host screen, false when it is the top-level content.
    static bool LOADED();
    static rt::Point CENTER_POINT() {
        return {static_cast<float>(STAGE_WIDTH) / 2, static_cast<float>(STAGE_HEIGHT) / 2};
    }

    using ReadCallback = std::function<void(std::optional<std::string>)>;
    static void save(const std::string& d, std::function<void()> callBack = {});
    static void load(ReadCallback callBack = {});
    static void showTips(const std::string& str);
    static void exitGame();
    static void showShareButton(int score = -1, bool won = false, int level = 0);
    static void hideShareButton();
    static void pauseGame();
    static void resumeGame();
};

}  // namespace gamebase
