#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace contract {

// An event between a game and its host. Games send them on their root without bubbling; the host
// listens with capture on an ancestor of the root.
//
// Payloads (in `data`), each one struct made with `wrap()` and read with `read()` (Payload.h):
//   READ_DATA          ReadDataEventVO
//   SAVE_DATA          SaveDataEventVO
//   SHOW_TIPS          TipsEventVO
//   SHOW_SHARE_BUTTON  ShareButtonEventVO (score; -1 is a won game without score)
//   others             none
class ZavGameEvent : public rt::Event {
public:
    using ReadCallback = std::function<void(std::optional<std::string>)>;  // nullopt: nothing stored
    using SaveCallback = std::function<void()>;

    explicit ZavGameEvent(std::string eventType, std::any payload = {}, bool bubbling = false, bool canCancel = false)
        : rt::Event(std::move(eventType), bubbling, canCancel), data(std::move(payload)) {}
    // A copy keeps type, data and both flags (not the dispatch state).
    ZavGameEvent(const ZavGameEvent& o) : ZavGameEvent(o.type, o.data, o.bubbles, o.cancelable) {}
    ZavGameEvent& operator=(const ZavGameEvent&) = delete;
    ZavGameEvent clone() const { return ZavGameEvent(*this); }

    std::any data;

    // "[ZavGameEvent type=... data=... bubbles=... cancelable=... eventPhase=...]"
    std::string toString() const;

    static constexpr const char* NAME = "ZAV_GAME_";
    static constexpr const char* EXIT_GAME = "ZAV_GAME_退出游戏";
    static constexpr const char* READ_DATA = "ZAV_GAME_读取数据";
    static constexpr const char* SAVE_DATA = "ZAV_GAME_保存数据";
    static constexpr const char* SHOW_TIPS = "ZAV_GAME_弹出提示框";
    static constexpr const char* SHOW_SHARE_BUTTON = "ZAV_GAME_显示分享按钮";
    static constexpr const char* HIDE_SHARE_BUTTON = "ZAV_GAME_隐藏分享按钮";
    static constexpr const char* PAUSE_GAME = "ZAV_GAME_暂停游戏";
    static constexpr const char* RESUME_GAME = "ZAV_GAME_继续游戏";
    static constexpr const char* ACTIVATE = "ZAV_GAME_激活屏幕";
    static constexpr const char* DEACTIVATE = "ZAV_GAME_休眠屏幕";
    // Sent by the host on the display root: end the round in play as if its time were over (the
    // day's play limit ran out a while ago). A game without a clock may ignore it.
    static constexpr const char* TIME_UP = "ZAV_GAME_时间到";
};

}  // namespace contract
