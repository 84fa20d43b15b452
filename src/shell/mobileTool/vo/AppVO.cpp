/*
 * Fits a real surface to one of three design sizes by aspect ratio and stores the result in shared
 * static metrics.
 */
#include "shell/mobileTool/vo/AppVO.h"

#include <cmath>


namespace shell {

void AppVO::initScreen(double w, double h) {
    if (w <= 0 || h <= 0) return;  // a surface without size says nothing about its kind
    double n = w / h;
    LANDSCAPE = n > 1;
    double ref[3] = {1024.0 / 768.0, 960.0 / 640.0, 1136.0 / 640.0};
    static constexpr unsigned sizes[3][2] = {{1024, 768}, {960, 640}, {1136, 640}};
    int best = 0;
    for (int i = 0; i < 3; ++i) {
        if (!LANDSCAPE) ref[i] = 1.0 / ref[i];
        // ref[best] is already inverted for portrait, since best never runs ahead of i. For 1920
        // by 1080 the ratio 1.778 lies nearest 1.775, giving 1136 by 640.
        if (std::abs(ref[i] - n) < std::abs(ref[best] - n)) best = i;
    }
    IOS_TYPE = static_cast<unsigned>(best + 1);
    STAGE_WIDTH = sizes[best][0];
    STAGE_HEIGHT = sizes[best][1];
    if (!LANDSCAPE) std::swap(STAGE_WIDTH, STAGE_HEIGHT);
}

void AppVO::resetDefaults() {
    ROOT.reset();
    STAGE.reset();
    IOS_TYPE = 1;
    STAGE_WIDTH = 1024;
    STAGE_HEIGHT = 768;
    LANDSCAPE = true;
    ANDROID = true;
    IS_PC = false;
}

}  // namespace shell
