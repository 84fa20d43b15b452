#pragma once
#include <any>
#include <string>

#include "runtime/Event.h"

namespace gamebase {

// The framework's event: on the hub, and (ACTIVE_CLOSE, ACTIVE_PAUSE) on the display root.
class GameEvent : public rt::Event {
public:
    explicit GameEvent(std::string eventType, std::any payload = {}) : rt::Event(std::move(eventType)), data(std::move(payload)) {}
    std::any data;

    static constexpr const char* RESUME_GAME = "继续游戏";
    static constexpr const char* PAUSE_GAME = "暂停游戏";
    static constexpr const char* TIME_OVER = "时间到";
    static constexpr const char* SHOW_BOX = "弹出框";
    static constexpr const char* HIDE_BOX = "隐藏框";
    static constexpr const char* READY_START = "开始准备";
    static constexpr const char* SHOW_EFFECT = "显示效果";
    static constexpr const char* SHOW_FLY = "显示fly效果";
    static constexpr const char* CHANGE_SCENE = "切换场景";
    static constexpr const char* SHOW_LOADING = "显示加载进度";
    static constexpr const char* HIDE_LOADING = "隐藏加载进度";
    static constexpr const char* ACTIVE_CLOSE = "主动关闭游戏";
    static constexpr const char* ACTIVE_PAUSE = "主动暂停游戏";

    // Whether a request carries data: anything but nothing, false, 0, NaN and the empty text.
    static bool carries(const std::any& data);
};

}  // namespace gamebase
