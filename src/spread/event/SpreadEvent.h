/*
 * Names the promotion's events, which SpreadManager sends when its start-up load ends and
 * BoxSpread sends for picture results and taps.
 */
#pragma once
#include "runtime/Event.h"

namespace spread {

// What the cross-promotion reports on SpreadManager; no payload.
class SpreadEvent : public rt::Event {
public:
    // Also sent when the stored counters were refused, so listeners should check ok().
    static constexpr const char* INIT_COMPLETE = "初始化完成";
    static constexpr const char* SHOW_IMAGE_SUCCESS = "显示推广图片";
    static constexpr const char* LOAD_IMAGE_ERROR = "加载图片失败";
    static constexpr const char* CLOSE_IMAGE = "关闭推广窗口";
    static constexpr const char* CLICK_IMAGE = "点击推广图片";
    explicit SpreadEvent(std::string eventType) : rt::Event(std::move(eventType)) {}
};

}  // namespace spread
