#pragma once
#include <memory>

#include "runtime/Geometry.h"

namespace rt { class Container; class Stage; }

namespace shell {

// Screen metrics of the current device kind and the platform flags. Static, like the constants.
class AppVO {
public:
    static inline std::weak_ptr<rt::Container> ROOT;
    static inline std::weak_ptr<rt::Stage> STAGE;

    static constexpr unsigned IOS_TYPE_IPAD = 1;
    static constexpr unsigned IOS_TYPE_IPHONE4 = 2;
    static constexpr unsigned IOS_TYPE_IPHONE5 = 3;
    static inline unsigned IOS_TYPE = 1;
    static inline unsigned STAGE_WIDTH = 1024;
    static inline unsigned STAGE_HEIGHT = 768;
    static inline bool LANDSCAPE = true;
    static inline bool ANDROID = true;
    static inline bool IS_PC = false;

    static rt::Point CENTER_POINT() { return {STAGE_WIDTH * 0.5f, STAGE_HEIGHT * 0.5f}; }

    // Chooses the device kind whose reference ratio lies nearest to w / h; on a tie the smaller kind.
    static void initScreen(double w, double h);
    static void resetDefaults();
};

}  // namespace shell
