#pragma once
#include <any>
#include <string>

namespace shell {

// An event of the shell bus: a fixed type string and one value. It exists only on the bus.
class MyEvent {
public:
    explicit MyEvent(std::string eventType, std::any payload = {}) : type(std::move(eventType)), data(std::move(payload)) {}
    std::string type;
    std::any data;

    static constexpr const char* START_APP = "启动APP";
    static constexpr const char* STAGE_SCREEN_INIT = "场景初始化完成";
    static constexpr const char* NEXT_UI = "进入下一个界面";
    static constexpr const char* SHOW_MUST_UI = "立刻显示下一个界面";
    static constexpr const char* PREV_UI = "返回上一个界面";
    static constexpr const char* SHOW_EFFECT = "显示效果";
    static constexpr const char* SHOW_BOX = "弹出窗口";
    static constexpr const char* HIDE_BOX = "关闭窗口";
    static constexpr const char* UPDATE_TOOL_BAR = "更新工具栏";
    static constexpr const char* ADS_INITED = "广告初始化完成";
    static constexpr const char* TAVREL_PARAMS_UPDATE = "tavrel在线参数接收完毕";
    static constexpr const char* REACH_POINT = "机器人到达目的地";
    static constexpr const char* KEY_BACK_DOWN = "按下返回键";
    static constexpr const char* KEY_MENU_DOWN = "按下菜单键";
    static constexpr const char* SCHOOL_TO_STEP_ONE = "去选题第一步";
    static constexpr const char* SCHOOL_TO_STEP_TWO = "去选题第二步";
    static constexpr const char* SCHOOL_TO_STEP_THREE = "去选题第三步（选好题了）";

    // Sent on the display root by the mini-game framework's exit box.
    static constexpr const char* GAME_PAUSE_BY_USER = "主动暂停游戏";
    static constexpr const char* GAME_CLOSE_BY_USER = "主动关闭游戏";
};

}  // namespace shell
